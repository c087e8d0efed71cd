/*
 * Checks how long an AudioSource counts as playing and which requests it leaves for the mixer.
 * Play, PlayOneShot and Stop put requests in a queue that TakeRequests hands over and empties,
 * while IsPlaying follows the clip's length in real time. The queue is reached through static
 * calls, so a test that counts requests needs it empty at the start.
 */
#include <gtest/gtest.h>

#include "engine/look/AudioSource.h"
#include "support/TestWorld.h"

using engine::Audio;
using engine::AudioRequest;
using engine::AudioSource;
using engine::SoundClip;

namespace {
struct AudioFixture : ::testing::Test {
    testing_support::TestWorld t;
    AudioSource& source = t.Create("Speaker").AddBehaviour<AudioSource>();
    // The number is the clip's length in seconds, which the waits in the tests are measured
    // against.
    SoundClip music{"music", 1.0f};
    SoundClip click{"click", 0.25f};
};
}  // namespace

TEST_F(AudioFixture, PlayingLastsTheClipInRealTime) {
    source.clip = &music;
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    t.world.SetTimeScale(0.0f);  // a paused game still runs its sounds out
    t.RunSeconds(0.9);
    EXPECT_TRUE(source.IsPlaying());
    t.RunSeconds(0.2);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioFixture, LoopingClipPlaysUntilStopped) {
    source.clip = &music;
    source.loop = true;
    source.Play();
    // Five times the clip's length, so only looping can keep the source playing.
    t.RunSeconds(5.0);
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioFixture, RequestsReachTheMixerInOrder) {
    source.clip = &music;
    source.volume = 0.5f;
    source.Play();
    source.PlayOneShot(&click, 0.5f);
    source.Stop();
    const std::vector<AudioRequest> requests = Audio::TakeRequests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].kind, AudioRequest::Kind::Play);
    EXPECT_EQ(requests[0].clip.name, "music");
    EXPECT_EQ(requests[1].kind, AudioRequest::Kind::PlayOneShot);
    EXPECT_EQ(requests[1].clip.name, "click");
    // The source's volume and the call's own are multiplied: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(requests[1].volume, 0.25f);
    EXPECT_EQ(requests[2].kind, AudioRequest::Kind::Stop);
    EXPECT_EQ(requests[2].source.Get(), &source);
    EXPECT_TRUE(Audio::TakeRequests().empty());
}

TEST_F(AudioFixture, OneShotCountsAsPlayingWhileItLasts) {
    source.PlayOneShot(&click);
    EXPECT_TRUE(source.IsPlaying());
    t.RunSeconds(0.3);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioFixture, InactiveOrDisabledSourceIsSilent) {
    source.clip = &music;
    source.Play();
    source.enabled = false;
    EXPECT_FALSE(source.IsPlaying());
    source.PlayOneShot(&click);
    source.enabled = true;
    source.GetObject().SetActive(false);
    source.Play();
    source.GetObject().SetActive(true);
    EXPECT_FALSE(source.IsPlaying());  // deactivation stopped the first clip too
    // Only the first Play was queued. The one-shot on the disabled source and the Play on the
    // inactive object queue nothing and log a line each, hence the two lines below.
    EXPECT_EQ(Audio::TakeRequests().size(), 1u);
    EXPECT_EQ(t.log.Count("nothing played"), 2u);
}

TEST_F(AudioFixture, QueueKeepsTheNewestRequests) {
    // Ten requests more than the queue holds push out the oldest ten, "0" to "9", so "10" is left
    // in front.
    for (size_t i = 0; i < Audio::kMaxPending + 10; ++i)
        Audio::Request(
            {AudioRequest::Kind::PlayOneShot, {std::to_string(i), 0.1f}, 1.0f, false, {}});
    const auto requests = Audio::TakeRequests();
    ASSERT_EQ(requests.size(), Audio::kMaxPending);
    EXPECT_EQ(requests.front().clip.name, "10");
    EXPECT_EQ(requests.back().clip.name, std::to_string(Audio::kMaxPending + 9));
}

TEST(Audio, MasterVolumeIsClamped) {
    testing_support::TestWorld t;
    EXPECT_FLOAT_EQ(Audio::MasterVolume(), 1.0f);
    Audio::SetMasterVolume(0.3f);
    EXPECT_FLOAT_EQ(Audio::MasterVolume(), 0.3f);
    Audio::SetMasterVolume(-1.0f);
    EXPECT_FLOAT_EQ(Audio::MasterVolume(), 0.0f);
    Audio::SetMasterVolume(7.0f);
    EXPECT_FLOAT_EQ(Audio::MasterVolume(), 1.0f);
    // NaN compares false with both bounds, so an ordinary clamp could let it through; the volume
    // must still read 1 afterwards.
    Audio::SetMasterVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(Audio::MasterVolume(), 1.0f);
}
