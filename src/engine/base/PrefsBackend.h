#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace engine {

// Where stored preferences live. Every write takes effect at once for later reads.
class PrefsBackend {
  public:
    // Every key with what reading it gives: an int or a text.
    using Values = std::map<std::string, std::variant<int, std::string>>;

    virtual ~PrefsBackend() = default;
    virtual std::optional<int> ReadInt(const std::string& key) const = 0;
    virtual std::optional<std::string> ReadString(const std::string& key) const = 0;
    virtual void WriteInt(const std::string& key, int value) = 0;
    virtual void WriteString(const std::string& key, const std::string& value) = 0;
    virtual bool Has(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // Everything stored, as the reads above see it (a replay starts from it).
    virtual Values Snapshot() const = 0;
};

// Kept in memory only: for tests and as the fallback when no file can be used.
class MemoryPrefs final : public PrefsBackend {
  public:
    MemoryPrefs() = default;
    // Holding `values` from the start (a replay's stored preferences).
    explicit MemoryPrefs(Values values) : values_(std::move(values)) {}
    std::optional<int> ReadInt(const std::string& key) const override;
    std::optional<std::string> ReadString(const std::string& key) const override;
    void WriteInt(const std::string& key, int value) override { values_[key] = value; }
    void WriteString(const std::string& key, const std::string& value) override {
        values_[key] = value;
    }
    bool Has(const std::string& key) const override { return values_.count(key) > 0; }
    void DeleteKey(const std::string& key) override { values_.erase(key); }
    void DeleteAll() override { values_.clear(); }
    Values Snapshot() const override { return values_; }

  private:
    Values values_;
};

}  // namespace engine
