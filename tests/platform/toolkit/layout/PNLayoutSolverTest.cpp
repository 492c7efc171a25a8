/*
 * Tests the constraint solver by random edits and by comparison with independent answers.
 * `RandomEdits` changes a solver and a plain map in step, and the map is the record of what the
 * solver should hold. Quality is measured as the summed error at each priority, compared from the
 * strongest down. Two-variable systems are checked against brute force, larger ones against a
 * fresh solver filled in order of priority. A last test checks which constraints are blamed for a
 * rejection.
 */
#include "platform/toolkit/layout/PNLayoutSolver.h"

#include <gmock/gmock.h>

#include <cmath>
#include <map>
#include <random>

namespace {

using Constraint = PNLayoutSolver::Constraint;
using enum PNLayoutRelation;

// Strongest first, an order that `isBetter` and the fresh solver rely on. The first entry is the
// required one: constraints there must be met or refused. 500 and 499 are neighbours, to show that
// even a small difference in priority counts in full.
constexpr std::array priorities{1000.0, 750.0, 500.0, 499.0, 1.0};
/// The summed error at each of `priorities`.
using Errors = std::array<double, priorities.size()>;
using System = std::map<PNLayoutSolver::Handle, Constraint>;

template <class ValueOf>
Errors errorsOf(const System& system, ValueOf valueOf) {
    Errors errors{};
    for (const auto& [handle, constraint] : system) {
        double sum = constraint.constant;
        for (const auto& term : constraint.terms)
            sum += term.coefficient * valueOf(term.variable);
        // A constraint compares constant plus terms with zero, and the relation serves as a sign:
        // 1 for at least, -1 for at most. With x - 10 at least 0 and x = 7 the sum is -3 and the
        // error 3. With x = 12 the product is negative and the error 0.
        const double error =
            constraint.relation == Equal ? std::abs(sum) : std::max(0.0, -sum * static_cast<int>(constraint.relation));
        // The priority must be one of `priorities`, since the position found is used as an index
        // unchecked.
        errors[std::ranges::find(priorities, constraint.priority) - priorities.begin()] += error;
    }
    return errors;
}

Errors errorsIn(const PNLayoutSolver& solver, const System& system) {
    return errorsOf(system, [&](auto variable) { return solver.value(variable); });
}

bool isBetter(const Errors& a, const Errors& b) {
    // The first level that differs by more than the tolerance decides, so no gain at a weaker
    // level makes up for a loss at a stronger one.
    for (std::size_t level = 0; level < a.size(); ++level)
        if (std::abs(a[level] - b[level]) > 1e-6)
            return a[level] < b[level];
    return false;
}

/// For two variables, by brute force: a best point lies where two of the lines cross, the axes included.
Errors leastErrors(const System& system) {
    // Each line holds a, b and c of ax + by + c = 0. The two axes cross at the origin, so there is
    // a point to judge even for an empty system.
    std::vector<std::array<double, 3>> lines{{1, 0, 0}, {0, 1, 0}};
    for (const auto& [handle, constraint] : system) {
        auto& line = lines.emplace_back(std::array{0.0, 0.0, constraint.constant});
        // Terms may repeat a variable, so coefficients are added up. The variable must be 0 or 1,
        // as index 2 holds the constant.
        for (const auto& term : constraint.terms)
            line[term.variable] += term.coefficient;
    }
    std::optional<Errors> best;
    for (const auto& a : lines) {
        for (const auto& b : lines) {
            const double determinant = a[0] * b[1] - a[1] * b[0];
            // Parallel lines, and a line paired with itself, do not cross. The exact comparison
            // works because the coefficients are small sums of 0.5, 1 and 2, which a double holds
            // exactly.
            if (determinant == 0)
                continue;
            // Cramer's rule. For x - 10 = 0 and y - 5 = 0 the determinant is 1 and the point is
            // (10, 5).
            const std::array point{(a[1] * b[2] - a[2] * b[1]) / determinant,
                                   (a[2] * b[0] - a[0] * b[2]) / determinant};
            const Errors errors = errorsOf(system, [&](auto variable) { return point[variable]; });
            if (!best || isBetter(errors, *best))
                best = errors;
        }
    }
    return *best;
}

auto isNear(const Errors& errors) {
    return testing::Pointwise(testing::DoubleNear(1e-5), errors);
}

/// Makes random changes to a solver, and keeps the list of what it should hold.
struct RandomEdits {
    RandomEdits(unsigned seed, int variableCount) : random(seed), variableCount(variableCount) {}

    // The limit must not be 0, so `anyEntry` needs a system that is not empty.
    int below(std::size_t limit) { return static_cast<int>(random() % limit); }
    /// From few values, so that ties and implied equations are common.
    double constant() { return 10.0 * (below(9) - 4); }
    System::iterator anyEntry() { return std::next(system.begin(), below(system.size())); }

    Constraint constraint() {
        // Draws of 0, 1 and 2 all end at index 0, so three constraints in seven are required and
        // conflicts are frequent. The other four priorities get one draw each.
        Constraint result{{}, constant(), PNLayoutRelation(below(3) - 1), priorities[std::max(below(7) - 2, 0)]};
        for (int count = 1 + below(3); count > 0; --count)
            result.terms.push_back(
                {PNLayoutSolver::Variable(below(variableCount)), std::array{1.0, -1.0, 1.0, -1.0, 0.5, 2.0}[below(6)]});
        return result;
    }

    /// Answers the system that the solver rejected, if it did.
    std::optional<System> step() {
        System wanted = system;
        // An empty system can only grow. Above four constraints per variable, five choices in
        // eight remove one instead of one in four, which keeps the size in bounds.
        const int choice = system.empty() ? 0 : below(system.size() > 4U * variableCount ? 8 : 4);
        if (choice < 2) {
            const Constraint added = constraint();
            const auto handle = solver.add(added);
            // A rejected constraint has no handle. It is filed under -1 so that the returned
            // system still includes it.
            wanted[handle.value_or(-1)] = added;
            if (!handle)
                return wanted;
        } else if (choice == 2) {
            // Both changes go in one call and may name the same constraint, in which case the
            // later constant counts.
            const std::vector<PNLayoutSolver::NewConstant> changes{{anyEntry()->first, constant()},
                                                                   {anyEntry()->first, constant()}};
            for (const auto& change : changes)
                wanted[change.constraint].constant = change.constant;
            if (!solver.setConstants(changes))
                return wanted;
        } else {
            const auto handle = anyEntry()->first;
            solver.remove(handle);
            wanted.erase(handle);
        }
        // Reached when the solver accepted the edit. After a rejection `system` keeps its former
        // content, as the solver should.
        system = wanted;
        return std::nullopt;
    }

    std::vector<double> values() const {
        std::vector<double> result;
        for (int variable = 0; variable < variableCount; ++variable)
            result.push_back(solver.value(variable));
        return result;
    }

    std::mt19937 random;
    int variableCount;
    PNLayoutSolver solver;
    System system;
};

TEST(PNLayoutSolver, AgreesWithBruteForceAndRejectsOnlyTheImpossible) {
    for (unsigned seed = 0; seed < 40; ++seed) {
        RandomEdits edits(seed, 2);
        for (int step = 0; step < 60; ++step) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", step " << step);
            if (const auto rejected = edits.step()) {
                // A rejection is right only if even the best point breaks a required constraint.
                ASSERT_GT(leastErrors(*rejected)[0], 1e-6);
            }
            ASSERT_THAT(errorsIn(edits.solver, edits.system), isNear(leastErrors(edits.system)));
        }
    }
}

TEST(PNLayoutSolver, NeitherHistoryNorWeakerConstraintsCostAStrongerOneAnything) {
    for (unsigned seed = 0; seed < 25; ++seed) {
        SCOPED_TRACE(seed);
        RandomEdits edits(seed, 12);
        for (int step = 0; step < 250; ++step) {
            const auto before = edits.values();
            if (edits.step()) {
                // A rejected edit must leave the values where they were, not just equally good.
                ASSERT_THAT(edits.values(), testing::Pointwise(testing::DoubleNear(1e-6), before));
            }
        }

        const Errors errors = errorsIn(edits.solver, edits.system);
        EXPECT_NEAR(errors[0], 0, 1e-5);
        // Twelve variables are too many for `leastErrors`, so a second solver gives the reference.
        // When a level is compared, nothing weaker has been added yet, so equal errors show that
        // weaker constraints cost this level nothing.
        PNLayoutSolver fresh;
        for (std::size_t level = 0; level < priorities.size(); ++level) {
            for (const auto& [handle, constraint] : edits.system)
                if (constraint.priority == priorities[level]) {
                    ASSERT_TRUE(fresh.add(constraint));
                }
            EXPECT_NEAR(errorsIn(fresh, edits.system)[level], errors[level], 1e-5);
        }

        for (int trial = 0; trial < 20; ++trial) {
            if (const auto handle = edits.solver.add(edits.constraint()))
                edits.solver.remove(*handle);
            // Compares errors rather than values, since different points can be equally good.
            ASSERT_THAT(errorsIn(edits.solver, edits.system), isNear(errors));
        }
    }
}

TEST(PNLayoutSolver, NamesTheConstraintsBehindARejection) {
    PNLayoutSolver solver;
    const auto atLeastTen = *solver.add({{{0, 1}}, -10, GreaterThanOrEqual});
    solver.add({{{2, 1}}, -7});
    const auto twice = *solver.add({{{1, 1}, {0, -2}}});
    EXPECT_FALSE(solver.add({{{1, 1}}, -5, LessThanOrEqual}));
    // Variable 0 is at least 10 and variable 1 at least twice that, so a limit of 5 on variable 1
    // cannot hold. The constraint on variable 2 has no part in this and must not be named.
    EXPECT_THAT(solver.conflicts(), testing::UnorderedElementsAre(atLeastTen, twice));
}

} // namespace
