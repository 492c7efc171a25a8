/*
 * Follows changes of an observed key to the handler, which appends to `heard` on the main thread.
 * The tests cover which changes count, what happens to those still in transit, and who keeps whom
 * alive. The controller is tied to an owner, and observation ends with it.
 */
#include "platform/runtime/PNQueue.h"
#include "support/runtime/TestClock.h"
#include "support/utilities/LogRecorder.h"
#include "telbrin/utilities/TLKeyValueObservationController.h"

#include <gmock/gmock.h>

#include <thread>

using testing::ElementsAre;

namespace {

class Shelf : public PNObject {
    PN_OBJECT(Shelf, PNObject);

public:
    void setItem(PNValue item) { assign("item", _item, std::move(item)); }

private:
    static void declareKeys(PNKeys<Self>& keys) { keys.add("item", &Self::_item); }

    PNValue _item;
};

struct ObservationController : testing::Test {
    std::string watch(const std::shared_ptr<PNObject>& object, bool includeInitialValue = false) {
        // The key path is given twice, yet a change must be heard only once.
        return controller->startObservingKeyPaths(object, {"item", "item"}, includeInitialValue,
                                                  [this](PNObject&, PNObject&, const TLKeyValueChange& change) {
                                                      EXPECT_TRUE(PNIsMainThread());
                                                      heard.push_back(change.isInitialValue() ? "initial"
                                                                                              : change.value());
                                                  });
    }

    // Comes before the controller, which is built with it.
    std::shared_ptr<Shelf> owner = PNMake<Shelf>();
    std::shared_ptr<Shelf> shelf = PNMake<Shelf>();
    std::shared_ptr<TLKeyValueObservationController> controller = PNMake<TLKeyValueObservationController>(owner);
    PNArray heard;
};

} // namespace

TEST_F(ObservationController, SkipsOnlyTheVerySameValue) {
    const std::string token = watch(shelf, true);
    const PNValue list = PNArray{1};
    shelf->setItem(list);
    shelf->setItem(list);
    // Equal to the list but a different object, so it counts as a change. That is why `list` is
    // expected twice.
    shelf->setItem(PNArray{1});
    controller->stopObserving(token);
    // Stopping a second time with the same token must do no harm.
    controller->stopObserving(token);
    shelf->setItem(2);
    EXPECT_THAT(heard, ElementsAre("initial", list, list));
}

TEST_F(ObservationController, BringsChangesToTheMainThreadUnlessStoppedMeanwhile) {
    watch(shelf);
    std::thread([&] {
        shelf->setItem(1);
        shelf->setItem(2);
    }).join();
    // The thread has ended, but its changes wait for the main thread until settle() runs.
    EXPECT_TRUE(heard.empty());
    settle();

    std::thread([&] { shelf->setItem(3); }).join();
    // The 3 is already under way here and must still be dropped.
    controller->stopAllObservation();
    settle();
    EXPECT_THAT(heard, ElementsAre(1, 2));
}

TEST_F(ObservationController, HoldsTheObservedObjectButNeverTheOwner) {
    EXPECT_EQ(watch(nullptr), "");
    watch(owner);
    watch(shelf);
    const std::weak_ptr weakOwner = std::exchange(owner, nullptr);
    // Gives up the test's own reference, leaving the observation to keep the shelf alive.
    const std::weak_ptr weakShelf = std::exchange(shelf, nullptr);
    EXPECT_TRUE(weakOwner.expired());
    ASSERT_FALSE(weakShelf.expired());

    // With the owner gone, this change is not reported, and it makes the controller release the
    // shelf.
    weakShelf.lock()->setItem(1);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(weakShelf.expired());
    // Without an owner no new observation starts, and the token is empty.
    EXPECT_EQ(watch(PNMake<Shelf>()), "");
}

TEST_F(ObservationController, ComplainsOnceWhenDestroyedWhileObserving) {
    const LogRecorder log;
    watch(owner);
    watch(shelf);
    controller.reset();
    shelf->setItem(1);
    EXPECT_TRUE(heard.empty());
    // One complaint covers both observations.
    EXPECT_EQ(log.count("You must call"), 1u);
}
