/*
 * Keeps the capture graph and makes devices, sample feeds and outputs follow it. Each change edits
 * the lists and the weak back links to the session, then calls applyConfiguration, which does
 * nothing while a configuration is open; the outermost commit then applies all changes at once.
 * Applying sets the connections live or not, tells the outputs, and finally gives each input its
 * consumers and its running state. The back links decide membership, so they have to change
 * together with the lists.
 */
#include "platform/media/capture/TLCaptureSession.h"

#include "platform/media/capture/TLCaptureAudioPreviewOutput.h"
#include "platform/media/capture/TLCaptureFileOutput.h"
#include "platform/media/capture/TLCaptureVideoPreviewLayer.h"
#include "platform/media/capture/private/CaptureFeed.h"
#include "platform/runtime/PNException.h"
#include "platform/runtime/PNNotificationCenter.h"
#include "platform/runtime/PNQueue.h"

#include <algorithm>

namespace {

template <class Output>
std::shared_ptr<Output> firstOfClass(const std::vector<std::shared_ptr<TLCaptureOutput>>& outputs) {
    for (const auto& output : outputs)
        if (auto match = std::dynamic_pointer_cast<Output>(output))
            return match;
    return nullptr;
}

// Callers test for null in the same condition, so a null argument raises the exception too. The
// test comes before any edit, and a refused call leaves the graph as it was.
void require(bool isPossible, const char* what) {
    if (!isPossible)
        throw PNInvalidArgumentException(std::string("The capture session cannot take this ") + what + ".");
}

} // namespace

// The weak links to this session have expired by the time this runs. Outputs that are told of the
// change therefore find no session, and a file output finishes its recording.
TLCaptureSession::~TLCaptureSession() {
    for (const auto& connection : _connections)
        connection->setLive(false);
    for (const auto& input : _inputs)
        input->setRunning(false);
    for (const auto& output : _outputs)
        output->sessionDidChange();
}

// Only the preset can be set through its key; the others change through methods that announce them
// with changing().
void TLCaptureSession::declareKeys(PNKeys<Self>& keys) {
    keys.add("inputs", &Self::inputs);
    keys.add("outputs", &Self::outputs);
    keys.add("running", &Self::isRunning);
    keys.add("sessionPreset", &Self::sessionPreset, &Self::setSessionPreset);
}

// Inputs

bool TLCaptureSession::canAddInput(const TLCaptureDeviceInput& input) const {
    // The input must belong to no living session, and its device must not be here already through
    // another input.
    return input._session.expired() &&
           std::none_of(_inputs.begin(), _inputs.end(), [&](auto& other) { return other->device() == input.device(); });
}

void TLCaptureSession::addInput(std::shared_ptr<TLCaptureDeviceInput> input) {
    // Holds back the applyConfiguration calls of the steps below, so the input and its connections
    // take effect together.
    const Configuration configuration(*this);
    addInputWithNoConnections(input);
    // Offers every port to every output and lets canAddConnection sort them out. If a device with
    // picture and sound joins a movie output that already has sound, only the video connection is
    // made.
    for (const auto& output : _outputs)
        for (const auto& port : input->ports())
            addConnectionIfPossible(PNMake<TLCaptureConnection>(port, output));
}

void TLCaptureSession::addInputWithNoConnections(std::shared_ptr<TLCaptureDeviceInput> input) {
    require(input && canAddInput(*input), "input");
    auto change = changing("inputs");
    input->_session = PNWeak(this);
    _inputs.push_back(std::move(input));
    applyConfiguration();
}

void TLCaptureSession::removeInput(TLCaptureDeviceInput& input) {
    if (input._session.lock().get() != this)
        return;
    // Erasing the input from the list may drop the last other reference, and it is still used
    // after that.
    const auto removed = PNRetain(&input);
    auto change = changing("inputs");
    const Configuration configuration(*this);
    removeConnections([&](const TLCaptureConnection& connection) { return connection.input() == removed; });
    std::erase(_inputs, removed);
    input._session.reset();
    // The input has left _inputs, so applyConfiguration no longer reaches it. It is stopped here
    // and its feed emptied at once, even inside an open configuration; route finds no connections
    // of it and passes empty lists.
    input.setRunning(false);
    route(input);
}

// Outputs

bool TLCaptureSession::containsOutput(const TLCaptureOutput& output) const {
    return output.session().get() == this;
}

std::shared_ptr<TLCaptureFileOutput> TLCaptureSession::firstFileOutput() const {
    return firstOfClass<TLCaptureFileOutput>(_outputs);
}

std::shared_ptr<TLCaptureAudioPreviewOutput> TLCaptureSession::firstAudioPreviewOutput() const {
    return firstOfClass<TLCaptureAudioPreviewOutput>(_outputs);
}

bool TLCaptureSession::canAddOutput(const TLCaptureOutput& output) const {
    return !output.session();
}

void TLCaptureSession::addOutput(std::shared_ptr<TLCaptureOutput> output) {
    require(output && canAddOutput(*output), "output");
    auto change = changing("outputs");
    const Configuration configuration(*this);
    output->_session = PNWeak(this);
    _outputs.push_back(output);
    // The preferred port may be null, and an output may not take the media type. Either way
    // canAddConnection refuses and the output goes without that connection.
    for (const std::string_view mediaType : {TLMediaTypeVideo, TLMediaTypeAudio})
        addConnectionIfPossible(PNMake<TLCaptureConnection>(preferredPort(mediaType), output));
}

void TLCaptureSession::removeOutput(TLCaptureOutput& output) {
    if (!containsOutput(output))
        return;
    const auto removed = PNRetain(&output);
    auto change = changing("outputs");
    const Configuration configuration(*this);
    removeConnections([&](const TLCaptureConnection& connection) { return connection.output() == removed; });
    std::erase(_outputs, removed);
    // The link has to be cleared before the call below, as a missing session is what makes a file
    // output stop. The call is made directly because the output is no longer in _outputs.
    output._session.reset();
    output.sessionDidChange();
}

// Connections

std::shared_ptr<TLCaptureInputPort> TLCaptureSession::preferredPort(std::string_view mediaType) const {
    // A camera with a microphone of its own is not to be heard while another microphone is in use.
    for (const auto& connection : _connections)
        if (connection->mediaType() == mediaType && connection->output())
            return connection->inputPort();
    // No output receives this media type yet, so the first input added that offers it is taken.
    // Connections to preview layers did not count above, since they have no output.
    for (const auto& input : _inputs)
        if (auto port = input->portWithMediaType(mediaType))
            return port;
    return nullptr;
}

bool TLCaptureSession::canAddConnection(const TLCaptureConnection& connection) const {
    // Turns down a connection without a port before input() is asked for.
    const auto input = connection.inputPort() ? connection.input() : nullptr;
    if (!input || input->_session.lock().get() != this)
        return false;
    const std::string_view mediaType = connection.mediaType();
    if (const auto output = connection.output())
        return containsOutput(*output) && output->takesMediaType(mediaType) &&
               !output->connectionWithMediaType(mediaType);
    // With no output the far end must be a preview layer, which takes video and a single
    // connection.
    const auto layer = connection.videoPreviewLayer();
    return layer && layer->session().get() == this && mediaType == TLMediaTypeVideo && !layer->connection();
}

void TLCaptureSession::addConnection(std::shared_ptr<TLCaptureConnection> connection) {
    require(connection && canAddConnection(*connection), "connection");
    connection->_session = PNWeak(this);
    _connections.push_back(std::move(connection));
    applyConfiguration();
}

void TLCaptureSession::addConnectionIfPossible(const std::shared_ptr<TLCaptureConnection>& connection) {
    if (canAddConnection(*connection))
        addConnection(connection);
}

void TLCaptureSession::removeConnection(TLCaptureConnection& connection) {
    removeConnections([&](const TLCaptureConnection& other) { return &other == &connection; });
}

void TLCaptureSession::removeConnections(const std::function<bool(const TLCaptureConnection&)>& matches) {
    // Walks a copy because the loop erases from _connections. The copy also keeps each connection
    // alive until it has been switched off.
    for (const auto& connection : std::vector(_connections)) {
        if (matches(*connection)) {
            std::erase(_connections, connection);
            // An applyConfiguration that is still walking its own copy sees the expired link and
            // does not make this connection live again.
            connection->_session.reset();
            connection->setLive(false);
        }
    }
    applyConfiguration();
}

// Quality

bool TLCaptureSession::canSetSessionPreset(std::string_view preset) const {
    return preset == TLCaptureSessionPresetLow || preset == TLCaptureSessionPresetMedium ||
           preset == TLCaptureSessionPresetHigh;
}

// Needs no applyConfiguration: the preset is read when a recording starts, so one that is running
// keeps its quality.
void TLCaptureSession::setSessionPreset(std::string_view preset) {
    require(canSetSessionPreset(preset), "preset");
    assign("sessionPreset", _sessionPreset, preset);
}

// Running

void TLCaptureSession::startRunning() {
    setRunning(true);
}

void TLCaptureSession::stopRunning() {
    setRunning(false);
}

void TLCaptureSession::setRunning(bool isRunning) {
    // Off the main thread the call queues itself there, so _isRunning is written on that thread
    // only.
    if (!PNIsMainThread())
        return PNQueue::main().async(ifAlive([this, isRunning] { setRunning(isRunning); }));
    // A repeated start or stop ends here and posts no second notification.
    if (isRunning == _isRunning)
        return;
    auto change = changing("running");
    _isRunning = isRunning;
    // Inside an open configuration this does nothing yet, so the flag and the notification come
    // before the devices follow.
    applyConfiguration();
    PNNotificationCenter::defaultCenter().post(
        isRunning ? TLCaptureSessionDidStartRunningNotification : TLCaptureSessionDidStopRunningNotification, this);
}

// Goes by connection, so an input that feeds both picture and sound to one output reports to it
// twice. Preview layers are not told.
void TLCaptureSession::inputDidFail(const TLCaptureDeviceInput& input, const std::shared_ptr<PNError>& error) {
    for (const auto& connection : _connections)
        if (const auto output = connection->output(); output && connection->input().get() == &input)
            output->inputDidFail(error);
}

void TLCaptureSession::beginConfiguration() {
    ++_configurationDepth;
}

void TLCaptureSession::commitConfiguration() {
    // A nested pair goes from 1 to 2 and back to 1, and applyConfiguration still holds back; the
    // outer commit reaches 0 and applies. A commit without a begin stays at 0 and applies too.
    _configurationDepth = std::max(0, _configurationDepth - 1);
    applyConfiguration();
}

void TLCaptureSession::applyConfiguration() {
    if (_configurationDepth > 0)
        return;
    // Copies, since a layer's observers and a host's devices may change the graph.
    for (const auto& connection : std::vector(_connections))
        connection->setLive(_isRunning && !connection->_session.expired() && connection->isEnabled() &&
                            connection->input()->device()->isConnected());
    for (const auto& output : _outputs)
        output->sessionDidChange();
    for (const auto& input : std::vector(_inputs)) {
        // The consumers are set before the input is told to run, so samples have somewhere to go
        // from the start.
        route(*input);
        // An input removed by a callback during this loop is still in the copy, and the expired
        // link keeps it from being started again.
        input->setRunning(_isRunning && !input->_session.expired());
    }
}

// Builds the full list of consumers for each port from all connections that share it. A port with
// none passes an empty list, which is how a finished recorder or a removed connection stops
// receiving samples.
void TLCaptureSession::route(TLCaptureDeviceInput& input) {
    for (const auto& port : input.ports()) {
        CaptureConsumers consumers;
        for (const auto& connection : _connections)
            if (connection->inputPort() == port)
                for (auto& consumer : connection->consumers())
                    consumers.push_back(std::move(consumer));
        input._feed->setConsumers(port->mediaType(), std::move(consumers));
    }
}
