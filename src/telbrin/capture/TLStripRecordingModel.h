#pragma once

#include "telbrin/capture/TLStripCaptureInputSourceItem.h"

// The protocols by which the recording bar of the control strip types its model, in its two generations: Keyrail, and
// the earlier Keyband. Main thread.
//
// The object behind each is a `PNObject`, and declares an observable key, named without its "is", for each getter
// whose value changes.

/// Recording, as both generations know it. The bar calls an operation only while its `can...` holds.
class TLStripRecordingControlling {
public:
    virtual ~TLStripRecordingControlling() = default;

    virtual void startRecording() = 0;
    virtual void pauseRecording() = 0;
    virtual void resumeRecording() = 0;
    virtual void stopRecording() = 0;
    virtual bool canStartRecording() const = 0;
    virtual bool canPauseRecording() const = 0;
    virtual bool canResumeRecording() const = 0;
    virtual bool canStopRecording() const = 0;

    /// Also while paused.
    virtual bool isRecording() const = 0;
    virtual bool isPaused() const = 0;
    /// Seconds and bytes.
    virtual double recordedTime() const = 0;
    virtual std::int64_t recordedFileSize() const = 0;
};

/// A host's model for the Keyrail recording bar. Without these, there are no sources to choose from.
class TLKeyrailRecordingControlsControlling : public virtual TLStripRecordingControlling {
public:
    virtual std::vector<TLKeyrailSource> videoKeyrailInputSourceItems() const { return {}; }
    virtual std::vector<TLKeyrailSource> audioKeyrailInputSourceItems() const { return {}; }
    virtual std::vector<TLKeyrailSource> screenKeyrailInputSourceItems() const { return {}; }
    virtual TLKeyrailSource selectedVideoKeyrailInputSourceItem() const { return nullptr; }
    virtual TLKeyrailSource selectedAudioKeyrailInputSourceItem() const { return nullptr; }
    virtual TLKeyrailSource selectedScreenKeyrailInputSourceItem() const { return nullptr; }
    virtual void selectKeyrailInputSourceItem(const TLKeyrailSource&) {}
};

/// A host's model for the Keyband recording bar. Without these, there are no sources to choose from.
class TLKeybandRecordingControlsControlling : public virtual TLStripRecordingControlling {
public:
    virtual std::vector<TLKeybandSource> videoKeybandInputSourceItems() const { return {}; }
    virtual std::vector<TLKeybandSource> audioKeybandInputSourceItems() const { return {}; }
    virtual std::vector<TLKeybandSource> screenKeybandInputSourceItems() const { return {}; }
    virtual TLKeybandSource selectedVideoKeybandInputSourceItem() const { return nullptr; }
    virtual TLKeybandSource selectedAudioKeybandInputSourceItem() const { return nullptr; }
    virtual TLKeybandSource selectedScreenKeybandInputSourceItem() const { return nullptr; }
    virtual void selectKeybandInputSourceItem(const TLKeybandSource&) {}
};

// What the bar's items work with: a `TLCaptureController`, or an adapter for a host's model.

/// Its object declares every key, and the four operations as actions without a colon.
class TLStripRecordingModel : public virtual TLStripRecordingControlling {
public:
    /// Whether choosing a camera also chooses its microphone.
    virtual bool canAssociateAudioAndVideoDevices() const = 0;
};

class TLKeyrailRecordingControlsControllingInternal : public TLKeyrailRecordingControlsControlling,
                                                      public virtual TLStripRecordingModel {
public:
    virtual void startDiscovingWirelessCaptureDevices() = 0;
    virtual void stopDiscovingWirelessCaptureDevices() = 0;
};

class TLKeybandRecordingControlsControllingInternal : public TLKeybandRecordingControlsControlling,
                                                      public virtual TLStripRecordingModel {};
