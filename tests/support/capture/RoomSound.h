#pragma once

#include "support/media/MediaFixtures.h"

/// A tone of 440 Hz at half of full scale, steady or as a short beep twice a second.
enum class RoomSound { Tone, Beeps };

/// The command that plays it on the private sound server's output "room", for longer than the slowest test takes.
inline std::vector<std::string> commandToPlay(RoomSound sound) {
    const std::string gate = sound == RoomSound::Beeps ? "*lt(mod(t,0.5),0.1)" : "";
    return {"paplay", "--device=room",
            customFixture(sound == RoomSound::Beeps ? "room-beeps.wav" : "room-tone.wav",
                          {"-f", "lavfi", "-i", "aevalsrc='0.5*sin(2*PI*440*t)" + gate + "':d=300:s=8000"})};
}
