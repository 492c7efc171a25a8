#include "platform/runtime/PNException.h"
#include "platform/runtime/PNNumbers.h"
#include "platform/runtime/PNQueue.h"
#include "platform/runtime/PNValueTransformer.h"
#include "support/runtime/TestClock.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

class Node : public PNObject {
    PN_OBJECT(Node, PNObject);

public:
    using PNObject::writeBackBinding;

    double number() const {
        ++reads;
        return _number;
    }
    void setNumber(double number) { assign("number", _number, number); }
    void setChild(std::shared_ptr<Node> child) { assign("child", _child, std::move(child)); }
    void setPeer(std::weak_ptr<Node> peer) { assign("peer", _peer, std::move(peer)); }
    void setFlag(bool flag) { assignIfChanged("flag", _flag, flag); }
    bool flag() const { return _flag; }

    mutable std::atomic<int> reads = 0;

private:
    static void declareKeys(PNKeys<Self>& keys) {
        keys.add("number", &Self::number, &Self::setNumber);
        keys.add("flag", &Self::flag, &Self::setFlag);
        keys.add("child", &Self::_child, &Self::setChild);
        keys.add("peer", &Self::_peer, &Self::setPeer);
        keys.add("grandchild", [](Node& node) { return node.valueForKeyPath("child.child"); }).dependsOn("child.child");
        keys.add("left").dependsOn("number");
        keys.add("right").dependsOn("number", "diamond");
        keys.add("diamond").dependsOn("left", "right").dependsOnIfDeclared("child.absent");
        keys.action("reset:", [](Node& node) { node.setNumber(0); });
    }

    double _number = 0;
    bool _flag = false;
    std::shared_ptr<Node> _child;
    std::weak_ptr<Node> _peer;
};

std::shared_ptr<Node> node(double number, std::shared_ptr<Node> child = nullptr) {
    auto made = PNMake<Node>();
    made->setNumber(number);
    made->setChild(std::move(child));
    return made;
}

/// Records the values that reach an observer of a key path.
struct Recorder {
    Recorder(PNObject& object, std::string_view keyPath, PNObserve options = PNObserve::New)
        : observation(object.observe(keyPath, options, [this](const PNChange& change) {
              values.push_back((change.oldValue ? change.oldValue->description() + ">" : "") +
                               change.newValue.description());
          })) {}

    std::vector<std::string> values;
    PNObservation observation;
};

TEST(Observation, FollowsAPathThroughReplacedAndMissingObjects) {
    const auto leaf = node(1);
    const auto root = node(0, node(0, leaf));
    Recorder recorder(*root, "child.child.number", PNObserve::New | PNObserve::Old | PNObserve::Initial);

    leaf->setNumber(2);
    leaf->setNumber(2);
    const auto otherLeaf = node(3);
    root->setChild(node(0, otherLeaf));
    leaf->setNumber(99);
    otherLeaf->setNumber(4);
    root->setChild(nullptr);
    otherLeaf->setNumber(99);
    root->setChild(node(0, leaf));

    EXPECT_THAT(recorder.values, ElementsAre("1", "1>2", "2>2", "2>3", "3>4", "4>(null)", "(null)>99"));
}

TEST(Observation, OutlivesTheObjectsOnItsPath) {
    const auto leaf = node(1);
    auto middle = node(0, leaf);
    auto root = node(0);
    root->setPeer(middle);
    Recorder recorder(*root, "peer.child.number");

    middle.reset();
    leaf->setNumber(2);
    middle = node(0, leaf);
    root->setPeer(middle);
    leaf->setNumber(3);
    root.reset();
    leaf->setNumber(4);

    EXPECT_THAT(recorder.values, ElementsAre("2", "3"));
}

TEST(Observation, FollowsAPathThroughADerivedKey) {
    const auto middle = node(0, node(1));
    const auto root = node(0, middle);
    Recorder recorder(*root, "grandchild.number");

    const auto leaf = node(2);
    middle->setChild(leaf);
    leaf->setNumber(3);

    EXPECT_THAT(recorder.values, ElementsAre("2", "3"));
}

TEST(Observation, TellsOncePerChangeThroughDiamondsAndCyclesAndReadsNothing) {
    const auto root = node(0, node(0));
    Recorder recorder(*root, "diamond", PNObserve::Changes);

    root->setNumber(1);

    EXPECT_EQ(recorder.values.size(), 1);
    EXPECT_EQ(root->reads, 0);
}

TEST(Observation, SurvivesWhatHandlersDoDuringDelivery) {
    auto sender = node(0);
    auto doomed = node(0);
    std::string calls;
    PNObservation first;
    PNObservation second;
    PNObservation late;
    first = sender->observe("number", [&] {
        first.cancel();
        second.cancel();
        late = sender->observe("number", [&] { calls += "late "; });
        doomed.reset();
        calls += "first ";
    });
    second = sender->observe("number", [&] { calls += "second "; });
    const auto ofDoomed = doomed->observe(*sender, "number", [&] { calls += "doomed "; });
    const auto releasing = sender->observe("number", [&] { sender.reset(); });
    const auto last = sender->observe("number", [&] { calls += "last"; });

    sender->setNumber(1);

    EXPECT_EQ(calls, "first last");
}

TEST(Observation, MayStartAndEndWhileAnotherThreadChangesTheKey) {
    const auto leaf = node(0);
    const auto root = node(0, leaf);
    std::atomic<int> calls = 0;
    const auto steady = root->observe("child.number", [&] { ++calls; });

    PNQueue::global().async([&] {
        for (int i = 0; i < 1000; ++i)
            leaf->setNumber(i);
    });
    for (int i = 0; i < 1000; ++i)
        root->observe("child.diamond", [] {}).cancel();
    settle();

    EXPECT_EQ(calls, 1000);
}

TEST(Keys, MisspeltOnesRaiseUnlessOptional) {
    const auto root = node(0, node(0));

    EXPECT_THROW(root->observe("child.nubmer", [] {}).cancel(), PNUndefinedKeyException);
    EXPECT_THROW(root->valueForKeyPath("nubmer"), PNUndefinedKeyException);
    EXPECT_THROW(root->setValueForKeyPath(1, "grandchild"), PNUndefinedKeyException);
    EXPECT_THROW(root->performAction("rest:", nullptr), PNInvalidArgumentException);
    EXPECT_THROW(root->setValueForKeyPath("text", "number"), PNInvalidArgumentException);

    const Recorder recorder(*root, "child.nubmer", PNObserve::Optional | PNObserve::Initial | PNObserve::New);
    EXPECT_THAT(recorder.values, ElementsAre("(null)"));
}

TEST(Bindings, TurnNullIntoThePlaceholderOrTheNeutralValue) {
    const auto model = node(0);
    const auto view = node(5);

    view->bind("number", *model, "child.number");
    EXPECT_EQ(view->number(), 0);
    view->bind("flag", *model, "child.flag", PNBindingOptions::negated());
    EXPECT_TRUE(view->flag());

    auto options = PNBindingOptions::negated();
    options.nullPlaceholder = false;
    view->bind("flag", *model, "child.flag", options);
    EXPECT_FALSE(view->flag());

    view->bind("number", *model, "child.number", {.nullPlaceholder = 7});
    EXPECT_EQ(view->number(), 7);
    model->setChild(node(PNNaN));
    EXPECT_TRUE(std::isnan(view->number()));
}

TEST(Bindings, WriteBackOnlyWhatTheUserChanged) {
    const auto model = node(0, node(0));
    const auto view = node(0);
    view->bind("flag", *model, "child.flag", PNBindingOptions::negated());

    view->setFlag(false);
    EXPECT_EQ(model->valueForKeyPath("child.flag"), PNValue(false));
    view->writeBackBinding("flag", false);
    EXPECT_EQ(model->valueForKeyPath("child.flag"), PNValue(true));

    model->setChild(nullptr);
    EXPECT_NO_THROW(view->writeBackBinding("flag", false));
}

TEST(Bindings, OwnNeitherSideAndEndWhenUnbound) {
    const std::size_t objectsBefore = PNObject::liveCount();
    auto model = node(1);
    auto view = node(0);
    view->bind("number", *model, "number");
    view->unbind("number");
    model->setNumber(2);
    EXPECT_EQ(view->number(), 1);

    view->bind("number", *model, "number");
    model->bind("flag", *view, "flag");
    model.reset();
    view->setFlag(true);
    view->writeBackBinding("number", 3);
    view.reset();
    EXPECT_EQ(PNObject::liveCount(), objectsBefore);
}

class MainThreadObject final : public PNObject {
    PN_OBJECT(MainThreadObject, PNObject);

public:
    static constexpr bool isDestroyedOnMainThread = true;

    explicit MainThreadObject(std::optional<bool>& diedOnMainThread) : _diedOnMainThread(diedOnMainThread) {}
    ~MainThreadObject() override { _diedOnMainThread = PNIsMainThread(); }

private:
    std::optional<bool>& _diedOnMainThread;
};

TEST(Objects, OfTheMainThreadDieThereWhoeverLetsGoLast) {
    std::optional<bool> diedOnMainThread;
    PNQueue::global().async([object = PNMake<MainThreadObject>(diedOnMainThread)] {});
    settle();
    EXPECT_EQ(diedOnMainThread, true);
}

} // namespace
