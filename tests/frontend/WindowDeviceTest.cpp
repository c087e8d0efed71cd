#include <gtest/gtest.h>

#include "frontend/WindowDevice.h"

using frontend::WindowDevice;

// Only web pages reach the system's opener: a file, a program's scheme or an argument in
// disguise is refused.
TEST(WindowDeviceTest, OnlyWebAddressesAreOpened) {
    for (const char* good :
         {"https://example.org/privacy", "http://example.org", "HTTPS://X.io/a?b=c"})
        EXPECT_TRUE(WindowDevice::IsWebAddress(good)) << good;
    for (const char* bad : {"", "https://", "file:///etc/passwd", "javascript:alert(1)",
                            "--help https://example.org", "https://example.org/a b",
                            "https://example.org/\n--x", "ftp://example.org", "example.org"})
        EXPECT_FALSE(WindowDevice::IsWebAddress(bad)) << bad;
}
