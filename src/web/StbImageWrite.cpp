// The PNG writer of the screenshots; the desktop links Debian's stb library for it.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
