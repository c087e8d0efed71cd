/*
 * Returns ISLANDS_VERSION, which the build must define for this to compile.
 */
#include "platform/Version.h"

namespace platform {

const char* Version() {
    return ISLANDS_VERSION;
}

}  // namespace platform
