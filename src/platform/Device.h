#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

// How the device reaches the network, as the phone platforms report it.
enum class NetworkReachability { NotReachable, ViaCarrierDataNetwork, ViaLocalAreaNetwork };

// The device the game runs on: vibration, network, language and the browser.
class Device {
  public:
    virtual ~Device() = default;
    virtual void Vibrate() = 0;
    virtual NetworkReachability Reachability() const = 0;
    // The English name of the system language ("German", "Unknown").
    virtual std::string SystemLanguage() const = 0;
    virtual void OpenUrl(const std::string& address) = 0;

    bool Connected() const { return Reachability() != NetworkReachability::NotReachable; }
};

// This machine without a window: nothing to vibrate, the browser only logged; the network and
// the language are read from the system unless the command line overrode them.
class HeadlessDevice final : public Device {
  public:
    bool offline = false;          // --offline
    std::string languageOverride;  // --lang

    void Vibrate() override {}
    NetworkReachability Reachability() const override;
    std::string SystemLanguage() const override;
    void OpenUrl(const std::string& address) override;
};

// Counts what the game asked of the device and answers what the test set, for tests.
class RecordingDevice final : public Device {
  public:
    int vibrations = 0;
    NetworkReachability reachability = NetworkReachability::ViaLocalAreaNetwork;
    std::string language = "English";
    std::vector<std::string> openedUrls;

    void Vibrate() override { ++vibrations; }
    NetworkReachability Reachability() const override { return reachability; }
    std::string SystemLanguage() const override { return language; }
    void OpenUrl(const std::string& address) override { openedUrls.push_back(address); }
};

class Clock;

// The services of this process; the front end installs the real ones.
struct Services {
    static Device& GetDevice();
    static void SetDevice(std::unique_ptr<Device> device);
    // The local clock unless a test has set another; none puts the local one back.
    static Clock& GetClock();
    static void SetClock(std::unique_ptr<Clock> clock);
    // Whether the player asked for the developer's diagnostics (--debug, the F1 overlay):
    // only then do developer controls such as the mediation debugger show.
    static bool Diagnostics();
    static void SetDiagnostics(bool on);
};

}  // namespace platform
