#pragma once

#include <memory>
#include <optional>

class PNButton;
class TLPlayerController;

/// The rate for a press of that depth: 2, 5, 10, 30 and 60 for the levels 1 to 5, else 0.
double rateForMultiLevelAcceleratorButtonValue(int level);

/// A control set's pair of pressure-sensitive scan buttons, and what the press under way has done:
///
///  - a light click latches twice the speed, or steps up the controller's ladder when it is that fast already;
///  - a light press held for more than half a second, or a deeper one, scans only while it lasts. Afterwards the
///    content plays on at normal speed in its former direction, or stays paused.
///
/// Main thread.
class TLScanButtons {
public:
    enum class Direction { Backward = 0, Forward = 1 };

    /// A button's depth has changed; 0 is its release.
    void updateRateForIntegerValue(TLPlayerController& controller, int level, Direction direction);
    /// Shows a rate that something else has set as the depth of a button.
    void showRate(double rate) const;
    /// A button whose end has been reached takes light presses only.
    void limitDepth(const TLPlayerController* controller) const;

    std::shared_ptr<PNButton> backward;
    std::shared_ptr<PNButton> forward;

private:
    struct Press {
        double rateAfterwards = 0;
        /// When a light press raised the rate.
        std::optional<double> downTime;
        bool hasGoneDeep = false;
    };

    void press(TLPlayerController& controller, int level, Direction direction);
    void setRate(TLPlayerController& controller, double rate);

    std::optional<Press> _press;
    bool _isSettingRate = false;
};
