# The libraries under src/platform. Nothing above that layer sees their headers.
find_package(Threads REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Svg DBus)
find_package(PkgConfig REQUIRED)
pkg_check_modules(FFmpeg REQUIRED IMPORTED_TARGET libavformat libavcodec libavutil libswresample libswscale)
# Its headers only: the sound's tempo filter loads the library itself when it is first needed.
pkg_check_modules(FFmpegFilters REQUIRED libavfilter)
pkg_check_modules(Pulse REQUIRED IMPORTED_TARGET libpulse)
pkg_check_modules(V4L2 REQUIRED IMPORTED_TARGET libv4l2)
find_library(YUV_LIBRARY yuv REQUIRED)
