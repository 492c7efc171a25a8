/*
 * Turns a format string into constraints with a recursive descent parser that reads it once from
 * left to right. A new parser is made for each call; it settles the orientation first, because
 * that picks the attributes from which the later anchors are made. Items and connections then
 * alternate, and every pair of neighbours adds its constraints to one list. The helpers share a
 * read position that moves past text once it is accepted, and an error raises an exception that
 * marks this position.
 */
#include "platform/toolkit/layout/PNVisualFormat.h"

#include "platform/runtime/PNException.h"
#include "platform/toolkit/layout/private/PNLayoutNode.h"

#include <charconv>
#include <cmath>

namespace {

constexpr double spaceBetweenItems = 8;
constexpr double spaceToSuperview = 20;

bool isNameStart(char character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') || character == '_';
}

bool isNamePart(char character) {
    return isNameStart(character) || (character >= '0' && character <= '9');
}

} // namespace

//  format      = ["H:" | "V:"] ["|" connection] item {connection item} [connection "|"]
//  item        = "[" name ["(" predicates ")"] "]"
//  connection  = "" | "-" | "-" number "-" | "-(" predicates ")-"
//  predicates  = predicate {"," predicate}
//  predicate   = ["==" | "<=" | ">="] (number | name) ["@" number]
//  number      = a literal, or the name of a metric
class PNVisualFormat::Parser {
public:
    // Keeps a reference to the names and a view of the text, without copies, so both must outlive
    // the parser. It lives for one call of constraints().
    Parser(const PNVisualFormat& names, std::string_view format, PNLayoutFormatOptions options)
        : _names(names), _format(format), _options(options) {}

    PNLayoutConstraints parse() {
        parseOrientation();
        std::optional<Connection> fromSuperview;
        if (accept("|"))
            fromSuperview = parseConnection();
        const PNLayoutItem* item = &parseItem();
        // The superview is found through the item, so an opening '|' has to wait until the first
        // item is known.
        if (fromSuperview)
            connect(superviewOf(*item).anchor(_start), *fromSuperview, item->anchor(_start), spaceToSuperview);

        while (!rest().empty()) {
            const Connection connection = parseConnection();
            if (accept("|")) {
                connect(item->anchor(_end), connection, superviewOf(*item).anchor(_end), spaceToSuperview);
                if (!rest().empty())
                    fail("nothing may follow the closing '|'");
                break;
            }
            const PNLayoutItem& next = parseItem();
            connect(item->anchor(_end), connection, next.anchor(_start), spaceBetweenItems);
            // Aligning each item with the one before it is enough to make the attribute equal
            // along the whole row.
            align(*item, next);
            item = &next;
        }
        // The list is moved out, so a parser can be used for one parse only.
        return std::move(_constraints);
    }

private:
    struct Predicate {
        PNLayoutRelation relation = PNLayoutRelation::Equal;
        // Holds either a plain number, as an anchor with just a constant, or the length of another
        // item.
        PNLayoutAnchor value = 0;
        PNLayoutPriority priority = PNLayoutPriorityRequired;
    };
    /// Empty for the standard space.
    using Connection = std::vector<Predicate>;

    void parseOrientation() {
        using enum PNLayoutAttribute;
        if (accept("V:")) {
            _start = Top, _end = Bottom, _length = Height;
            return;
        }
        // The result is ignored because horizontal is the default and "H:" may be left out.
        accept("H:");
        if (PNHasAny(_options, PNLayoutFormatOptions::DirectionLeftToRight))
            _start = Left, _end = Right;
    }

    const PNLayoutItem& parseItem() {
        expect("[");
        // An unknown name and a name bound to a null pointer both end in the error below.
        const PNLayoutItem* item = acceptItemName();
        if (!item)
            fail("expected the name of an item");
        if (accept("("))
            for (const Predicate& predicate : parsePredicates(true))
                add(item->anchor(_length), predicate, predicate.value);
        expect("]");
        return *item;
    }

    // Tells three spaces apart. "[a][b]" gives one predicate of == 0, so the items touch;
    // "[a]-[b]" gives an empty list, which connect() reads as the standard space;
    // "[a]-(>=4,<=12)-[b]" gives two predicates.
    Connection parseConnection() {
        if (!accept("-"))
            return {Predicate{}};
        // Only looks ahead, since the bracket or bar belongs to whatever is parsed next.
        if (rest().starts_with('[') || rest().starts_with('|'))
            return {};
        Connection connection = accept("(") ? parsePredicates(false) : Connection{Predicate{.value = parseNumber()}};
        expect("-");
        return connection;
    }

    std::vector<Predicate> parsePredicates(bool allowsItems) {
        std::vector<Predicate> predicates;
        do {
            Predicate& predicate = predicates.emplace_back();
            if (accept("<="))
                predicate.relation = PNLayoutRelation::LessThanOrEqual;
            else if (accept(">="))
                predicate.relation = PNLayoutRelation::GreaterThanOrEqual;
            else
                accept("==");
            // In a size, an item's name wins over a metric of the same name. In a space, a name
            // can only be a metric.
            const PNLayoutItem* item = allowsItems ? acceptItemName() : nullptr;
            predicate.value = item ? item->anchor(_length) : parseNumber();
            if (accept("@"))
                predicate.priority = parseNumber();
        } while (accept(","));
        expect(")");
        return predicates;
    }

    // Reads a metric if a name starts here, otherwise a literal. A literal may be negative: in
    // "[a]--8-[b]" the first dash opens the connection and the number is -8, so the items overlap
    // by 8.
    double parseNumber() {
        double number = 0;
        std::size_t length = nextName().size();
        if (length > 0) {
            const auto metric = _names._metrics.find(nextName());
            if (metric == _names._metrics.end())
                fail("no metric has this name");
            number = metric->second;
        } else {
            const auto [end, error] = std::from_chars(rest().data(), rest().data() + rest().size(), number);
            if (error != std::errc())
                fail("expected a number");
            length = static_cast<std::size_t>(end - rest().data());
        }
        // Catches a metric that is infinite or NaN, and a literal such as "-inf", which from_chars
        // accepts.
        if (!std::isfinite(number))
            fail("the number is not finite");
        // Moves on only after all checks, so that an error points at the start of the number.
        _position += length;
        return number;
    }

    // Leaves the position alone when it finds nothing, so the caller can still read the same name
    // as a metric.
    const PNLayoutItem* acceptItemName() {
        const auto item = _names._items.find(nextName());
        if (item == _names._items.end() || !item->second.pointer)
            return nullptr;
        _position += item->first.size();
        return item->second.pointer;
    }

    const PNView& superviewOf(const PNLayoutItem& item) const {
        const PNView* superview = item.layoutNode().parent();
        if (!superview)
            fail("'|' stands for a superview, and the item has none");
        return *superview;
    }

    // Puts the later anchor first, so that >= means a wider space: "[a]-(>=12)-[b]" becomes
    // b.leading >= a.trailing + 12. Predicates of a space hold plain numbers, so their constant is
    // all there is to add.
    void connect(const PNLayoutAnchor& from, const Connection& connection, const PNLayoutAnchor& to, double standard) {
        if (connection.empty())
            _constraints.push_back(to == from + standard);
        for (const Predicate& predicate : connection)
            add(to, predicate, from + predicate.value.constant);
    }

    void align(const PNLayoutItem& item, const PNLayoutItem& next) {
        // The option bits are attribute numbers, so bit 10 aligns the attribute numbered 10. The
        // loop ends at FirstBaseline, 12, which keeps the direction flag in bit 16 from being
        // taken for an attribute.
        for (int bit = 1; bit <= static_cast<int>(PNLayoutAttribute::FirstBaseline); ++bit)
            if (PNHasAny(_options, PNLayoutFormatOptions(1U << bit)))
                _constraints.push_back(next.anchor(PNLayoutAttribute(bit)) == item.anchor(PNLayoutAttribute(bit)));
    }

    void add(const PNLayoutAnchor& first, const Predicate& predicate, const PNLayoutAnchor& second) {
        _constraints.push_back(
            PNMake<PNLayoutConstraint>(first, predicate.relation, second)->withPriority(predicate.priority));
    }

    std::string_view rest() const { return _format.substr(_position); }

    // Peeks at a name without consuming it. The result is empty if the next character is a digit,
    // a sign or the end of the text.
    std::string_view nextName() const {
        std::size_t length = 0;
        while (length < rest().size() && (length == 0 ? isNameStart : isNamePart)(rest()[length]))
            ++length;
        return rest().substr(0, length);
    }

    // Consumes the text only on a match. Blanks are not skipped, so "H: |" is malformed.
    bool accept(std::string_view text) {
        if (!rest().starts_with(text))
            return false;
        _position += text.size();
        return true;
    }

    void expect(const std::string& text) {
        if (!accept(text))
            fail("expected '" + text + "'");
    }

    [[noreturn]] void fail(const std::string& reason) const {
        // The caret goes on the line below the format, indented by the number of characters
        // already read.
        throw PNInvalidArgumentException("Malformed visual format: " + reason + "\n" + std::string(_format) + "\n" +
                                         std::string(_position, ' ') + "^");
    }

    const PNVisualFormat& _names;
    std::string_view _format;
    PNLayoutFormatOptions _options;
    // Index of the first character not yet consumed.
    std::size_t _position = 0;
    PNLayoutAttribute _start = PNLayoutAttribute::Leading;
    PNLayoutAttribute _end = PNLayoutAttribute::Trailing;
    PNLayoutAttribute _length = PNLayoutAttribute::Width;
    PNLayoutConstraints _constraints;
};

PNLayoutConstraints PNVisualFormat::constraints(std::string_view format, PNLayoutFormatOptions options) const {
    return Parser(*this, format, options).parse();
}

PNLayoutConstraints PNVisualFormat::activate(std::string_view format, PNLayoutFormatOptions options) const {
    PNLayoutConstraints made = constraints(format, options);
    PNLayoutConstraint::activate(made);
    return made;
}
