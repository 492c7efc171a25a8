#include <platform/media/playback/TLPlayer.h>
