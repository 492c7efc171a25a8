/*
 * Takes the player view in and out of full screen through a session object, kept from
 * enterFullScreen until its state is Over. Setting isFullScreen only starts or ends a session; the
 * stored value follows the session's state.
 */
#include "platform/runtime/PNException.h"
#include "telbrin/utilities/TLLogging.h"
#include "telbrin/views/player/TLFullScreenSession.h"
#include "telbrin/views/player/TLPlayerView.h"

void TLPlayerView::declareFullScreenKeys(PNKeys<Self>& keys) {
    keys.add("isFullScreen", &Self::isFullScreen, &Self::setIsFullScreen);
    keys.action("enterFullScreen:", &Self::enterFullScreen);
    keys.action("exitFullScreen:", &Self::exitFullScreen);
}

void TLPlayerView::setIsFullScreen(bool isFullScreen) {
    if (!PNAssertMainThread())
        return;
    if (isFullScreen)
        enterFullScreen();
    else
        exitFullScreen();
}

void TLPlayerView::enterFullScreen() {
    if (!PNAssertMainThread())
        return;
    TLAuditedLogProem(TLProem::withoutAddress(this));
    if (_fullScreen.session || !window())
        return;
    const auto session = PNMake<TLFullScreenSession>(*this);
    _fullScreen.session = session;
    _fullScreen.observation = observe(*session, "state", [this] {
        const auto state = _fullScreen.session->state();
        // Leaving changes nothing, so isFullScreen keeps its value until the session is Over.
        // Dropping the session then lets enterFullScreen start a new one.
        if (state == TLFullScreenSession::State::Leaving)
            return;
        if (state == TLFullScreenSession::State::Over)
            _fullScreen.session.reset();
        assign("isFullScreen", _fullScreen.isOn, state == TLFullScreenSession::State::Shown);
    });
    // Entered last, so that the observer is in place for the first state change.
    session->enter();
}

void TLPlayerView::exitFullScreen() {
    if (!PNAssertMainThread())
        return;
    TLAuditedLogProem(TLProem::withoutAddress(this));
    if (const auto session = _fullScreen.session)
        session->leave();
}
