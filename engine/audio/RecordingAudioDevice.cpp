// The recording device's bookkeeping.
#include "engine/audio/RecordingAudioDevice.h"

#include <memory>

#include "engine/audio/AudioDevice.h"

namespace {

// Drops the older half of a full record, so that keeping the latest costs no more than appending.
template <class T>
void KeepLatest(std::vector<T>& records) {
    if (records.size() >= RecordingAudioDevice::MAX_RECORDS) {
        // At 4096 records the oldest 2048 go, and the caller's append then makes 2049. The next
        // cut is 2047 appends away, so the cost of moving records is spread thin.
        records.erase(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(records.size() / 2));
    }
}

// Something non-null to stand for samples: the device only needs to tell a clip with samples
// from one without.
std::shared_ptr<void> Marker() {
    return std::make_shared<int>(0);
}

}  // namespace

// Each device takes its own serial, so a clip made by another one is turned away in Play.
RecordingAudioDevice::RecordingAudioDevice(bool standInForMissing)
    : standInForMissing(standInForMissing), serial(AudioDevice::NextSerial()) {}

std::shared_ptr<AudioClip> RecordingAudioDevice::LoadClip(const std::filesystem::path& file) {
    const std::string fileName = file.filename().string();
    // "coin.loop.wav" becomes "coin"; a name without a dot is kept whole, since substr takes npos
    // as "to the end". Length is a fixed second because nothing is decoded.
    return std::make_shared<AudioClip>(fileName.substr(0, fileName.find('.')), 1.0f, Marker(), serial);
}

std::shared_ptr<AudioClip> RecordingAudioDevice::StandInClip(const std::string& name) {
    if (!standInForMissing) {
        return nullptr;
    }
    return std::make_shared<AudioClip>(name, 1.0f, Marker(), serial);
}

IAudioDevice::VoiceId RecordingAudioDevice::Play(const AudioClip& clip, float startSeconds, bool loop,
                                                 float) {
    // A refused clip leaves no record and uses up no voice number.
    if (clip.Samples() == nullptr || clip.DeviceSerial() != serial) {
        return 0;
    }
    const VoiceId voice = nextVoice++;
    // Trimming before the append keeps the list from ever passing MAX_RECORDS.
    KeepLatest(played);
    played.push_back({clip.Name(), startSeconds, loop, voice});
    playing.insert(voice);
    if (loop) {
        looping.insert(voice);
    } else {
        oneShots.push_back(voice);
        // With 64 ids held, the 65th start pushes out the oldest. That voice counts as ended by
        // itself, so it is not added to the stopped list.
        while (oneShots.size() > MAX_ONE_SHOTS) {
            playing.erase(oneShots.front());
            oneShots.pop_front();
        }
    }
    return voice;
}

void RecordingAudioDevice::Stop(VoiceId voice) {
    // The erase count tells whether the voice was still playing, so stopping it twice, or stopping
    // voice 0, records nothing.
    if (playing.erase(voice) != 0) {
        looping.erase(voice);
        KeepLatest(stopped);
        stopped.push_back(voice);
    }
}

std::vector<RecordingAudioDevice::Played> RecordingAudioDevice::TakePlayed() {
    std::vector<Played> taken;
    taken.swap(played);
    return taken;
}

void RecordingAudioDevice::FinishAll() {
    // Looping ids are in both sets until Stop takes them out of both, so what stays here is
    // exactly the loops.
    std::erase_if(playing, [this](VoiceId voice) { return looping.count(voice) == 0; });
    oneShots.clear();
}
