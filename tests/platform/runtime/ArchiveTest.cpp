/*
 * Archives small graphs of nodes and reads them back, checking what survives and what is turned
 * away. Node writes and reads its fields under matching keys, while its two subclasses differ just
 * in name, to test the list of classes allowed when reading. Refusal means a null result together
 * with an error.
 */
#include "platform/runtime/PNError.h"
#include "platform/runtime/PNException.h"
#include "platform/runtime/PNKeyedArchiver.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Extent {
    double width = 0;
    double height = 0;
};

class Node : public PNObject, public PNCoding {
    PN_OBJECT(Node, PNObject);

public:
    void encodeWithCoder(PNCoder& coder) override {
        coder.encode("weight", weight);
        coder.encodeStruct("extent", extent);
        coder.encodeKNTimeRange("range", range);
        // Keeps the reference only if its target is archived by another path, such as a child
        // list. Otherwise it reads back as null.
        coder.encodeConditionalObject("delegate", delegate.lock());
        coder.encodeObjects("children", children);
    }

    void decodeWithCoder(PNCoder& coder) override {
        weight = coder.decode("weight", 1.0);
        // No such key is encoded, so the default of 7 comes back.
        fallback = coder.decode("never written", 7);
        extent = coder.decodeStruct<Extent>("extent");
        range = coder.decodeKNTimeRange("range");
        delegate = coder.decodeConditionalObject<Node>("delegate");
        children = coder.decodeObjects<Node>("children");
    }

    PNValue weight = 0.5;
    int fallback = 0;
    Extent extent;
    KNTimeRange range;
    std::weak_ptr<Node> delegate;
    std::vector<std::shared_ptr<Node>> children;
};

class Leaf : public Node {
    PN_OBJECT(Leaf, Node);
};

// Is never named among the allowed classes, so an archive holding one is refused.
class Stranger : public Node {
    PN_OBJECT(Stranger, Node);
};

bool isRefused(const PNData& data) {
    std::shared_ptr<PNError> error;
    return !PNKeyedUnarchiver::unarchiveObject<Node>(data, &error) && error;
}

} // namespace

TEST(Archive, KeepsValuesClassesAndSharing) {
    const auto root = PNMake<Node>(), leaf = std::shared_ptr<Node>(PNMake<Leaf>()), outsider = PNMake<Node>();
    root->weight = std::nan("");
    root->extent = {0.1, -3};
    // The extreme value would lose digits if it passed through a double.
    root->range = {KNTime(INT64_MAX, 600), KNTime::indefinite()};
    // The same leaf twice must come back as one object, not two copies.
    root->children = {leaf, leaf, PNMake<Node>()};
    root->delegate = root->children[2];
    leaf->delegate = root;
    // Nothing but this conditional reference leads to the outsider, so it is left out of the
    // archive.
    root->children[2]->delegate = outsider;

    const auto copy = PNKeyedUnarchiver::unarchiveObject<Node, Leaf>(PNKeyedArchiver::archivedData(root));
    ASSERT_TRUE(copy);
    EXPECT_TRUE(std::isnan(copy->weight.as<double>()));
    EXPECT_EQ(copy->fallback, 7);
    EXPECT_EQ(copy->extent.width, 0.1);
    EXPECT_EQ(copy->range, root->range);
    ASSERT_EQ(copy->children.size(), 3u);
    EXPECT_EQ(copy->children[0], copy->children[1]);
    EXPECT_EQ(copy->children[0]->className(), "Leaf");
    EXPECT_EQ(copy->delegate.lock(), copy->children[2]);
    EXPECT_EQ(copy->children[0]->delegate.lock(), copy);
    EXPECT_EQ(copy->children[2]->delegate.lock(), nullptr);
}

TEST(Archive, RefusesEveryTruncationAndEveryChangedByte) {
    const PNData data = PNKeyedArchiver::archivedData(PNMake<Node>());
    ASSERT_FALSE(isRefused(data));
    for (std::size_t i = 0; i < data.size(); ++i) {
        PNData garbled = data;
        // Flipping one bit always changes the byte.
        garbled[i] ^= 0x10;
        EXPECT_TRUE(isRefused(garbled)) << i;
        // Keeps the first i bytes, starting with none at all.
        EXPECT_TRUE(isRefused(PNData(data.begin(), data.begin() + i))) << i;
    }
}

TEST(Archive, RefusesWellFormedButUnsoundContents) {
    EXPECT_TRUE(isRefused(PNKeyedArchiver::archivedData(PNMake<Stranger>())));

    auto node = PNMake<Node>();
    // Decoding asks for a number here, as its default is 1.0, so text is the wrong type.
    node->weight = "heavy";
    EXPECT_TRUE(isRefused(PNKeyedArchiver::archivedData(node)));

    node->weight = 1;
    // The node is its own child, a cycle of owning references.
    node->children = {node};
    EXPECT_TRUE(isRefused(PNKeyedArchiver::archivedData(node)));
    // Breaks the cycle, which would otherwise keep the node alive for good, and readies it for the
    // nesting below.
    node->children.clear();

    for (int depth = 0; depth < 300; ++depth) {
        const auto parent = PNMake<Node>();
        // Puts the old node inside the new parent and makes the parent current, so the chain ends
        // up 301 nodes deep.
        parent->children = {std::exchange(node, parent)};
    }
    EXPECT_TRUE(isRefused(PNKeyedArchiver::archivedData(node)));

    // Here archiving itself throws, before there is any data to refuse.
    EXPECT_THROW(PNKeyedArchiver::archivedData(PNMake<PNObject>()), PNInvalidArgumentException);
}
