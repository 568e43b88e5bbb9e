#include "common/row_alignment.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace gx {

namespace {

// How many places beyond the difference in length a long run is weighed on either side of its
// diagonal: rows are seldom shifted further within a run that holds no equal rows, and the
// weighing then costs time in proportion to the rows.
constexpr std::ptrdiff_t kBand = 32;
// Beyond this many cells of the weighing table, a run is paired by number (16 MiB of costs).
constexpr std::size_t kMaxWeighedPairs = std::size_t{1} << 22;
// Runs nested deeper than this are weighed without looking for equal rows within them, so that
// a pathological table cannot recurse without end.
constexpr int kMaxDepth = 32;
constexpr int kUnreachable = INT_MAX / 2;

const std::string &Cell_Of(const AlignedRow &row, std::size_t column) {
    static const std::string kEmpty;
    return column < row.size() ? row[column] : kEmpty;
}

std::uint64_t Row_Hash(const AlignedRow &row, std::size_t columns) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (std::size_t c = 0; c < columns; ++c) {
        hash ^= std::hash<std::string_view>{}(Cell_Of(row, c));
        hash *= 0x100000001b3ULL;
        hash ^= hash >> 29;
    }
    return hash;
}

class Aligner {
public:
    Aligner(const std::vector<AlignedRow> &old_rows, const std::vector<AlignedRow> &new_rows,
            std::size_t columns)
        : m_old(old_rows), m_new(new_rows), m_columns(columns),
          m_whole_row(std::max<int>(1, static_cast<int>(columns))) {
        m_old_hash.reserve(old_rows.size());
        for (const AlignedRow &row : old_rows)
            m_old_hash.push_back(Row_Hash(row, columns));
        m_new_hash.reserve(new_rows.size());
        for (const AlignedRow &row : new_rows)
            m_new_hash.push_back(Row_Hash(row, columns));
    }

    std::vector<RowPairing> Run() {
        m_pairs.reserve(std::max(m_old.size(), m_new.size()));
        Align({0, m_old.size(), 0, m_new.size()}, 0);
        return std::move(m_pairs);
    }

private:
    // Old rows [old_begin, old_end) against new rows [new_begin, new_end).
    struct Span {
        std::size_t old_begin, old_end, new_begin, new_end;
    };

    // The cells of two rows that differ, counted up to `limit` + 1.
    int Differing(std::size_t i, std::size_t j, int limit) const {
        int count = 0;
        for (std::size_t c = 0; c < m_columns && count <= limit; ++c)
            count += Cell_Of(m_old[i], c) != Cell_Of(m_new[j], c) ? 1 : 0;
        return count;
    }
    bool Equal(std::size_t i, std::size_t j) const {
        return m_old_hash[i] == m_new_hash[j] && Differing(i, j, 0) == 0;
    }
    // The cost of keeping old row i as new row j, or nothing when more than half the cells
    // differ.
    std::optional<int> Pairing_Cost(std::size_t i, std::size_t j) const {
        const int differing = Differing(i, j, m_whole_row / 2);
        if (2 * differing > m_whole_row)
            return std::nullopt;
        return differing;
    }

    void Pair(std::size_t i, std::size_t j) {
        m_pairs.push_back({static_cast<int>(i), static_cast<int>(j)});
    }
    void Remove(std::size_t i) { m_pairs.push_back({static_cast<int>(i), -1}); }
    void Add(std::size_t j) { m_pairs.push_back({-1, static_cast<int>(j)}); }

    void Align(Span run, int depth) {
        while (run.old_begin < run.old_end && run.new_begin < run.new_end &&
               Equal(run.old_begin, run.new_begin))
            Pair(run.old_begin++, run.new_begin++);
        std::size_t tail = 0;
        while (run.old_end > run.old_begin && run.new_end > run.new_begin &&
               Equal(run.old_end - 1, run.new_end - 1)) {
            --run.old_end;
            --run.new_end;
            ++tail;
        }
        const std::vector<std::pair<std::size_t, std::size_t>> anchors =
            depth < kMaxDepth ? Unique_Equal_Rows(run)
                              : std::vector<std::pair<std::size_t, std::size_t>>();
        if (anchors.empty()) {
            Weigh(run);
        } else {
            std::size_t i = run.old_begin;
            std::size_t j = run.new_begin;
            for (const auto &[old_index, new_index] : anchors) {
                Align({i, old_index, j, new_index}, depth + 1);
                Pair(old_index, new_index);
                i = old_index + 1;
                j = new_index + 1;
            }
            Align({i, run.old_end, j, run.new_end}, depth + 1);
        }
        for (std::size_t k = 0; k < tail; ++k)
            Pair(run.old_end + k, run.new_end + k);
    }

    // The rows that occur once among the old rows of the run and once among its new rows,
    // equal on both sides, as many as keep their order on both sides (the longest increasing
    // run of new places in the order of the old places).
    std::vector<std::pair<std::size_t, std::size_t>> Unique_Equal_Rows(const Span &run) const {
        std::vector<std::pair<std::size_t, std::size_t>> candidates;
        if (run.old_begin == run.old_end || run.new_begin == run.new_end)
            return candidates;
        struct Occurrences {
            std::uint32_t old_count = 0;
            std::uint32_t new_count = 0;
            std::size_t new_index = 0;
        };
        std::unordered_map<std::uint64_t, Occurrences> seen;
        seen.reserve(run.old_end - run.old_begin + run.new_end - run.new_begin);
        for (std::size_t i = run.old_begin; i < run.old_end; ++i)
            ++seen[m_old_hash[i]].old_count;
        for (std::size_t j = run.new_begin; j < run.new_end; ++j) {
            const auto found = seen.find(m_new_hash[j]);
            if (found == seen.end())
                continue;
            ++found->second.new_count;
            found->second.new_index = j;
        }
        for (std::size_t i = run.old_begin; i < run.old_end; ++i) {
            const Occurrences &at = seen.find(m_old_hash[i])->second;
            if (at.old_count == 1 && at.new_count == 1 && Equal(i, at.new_index))
                candidates.emplace_back(i, at.new_index);
        }
        if (candidates.size() < 2)
            return candidates;
        // Longest increasing run of new places: the smallest last place of a run of each
        // length, and each candidate's predecessor.
        std::vector<std::size_t> last_of_length;
        std::vector<std::ptrdiff_t> before(candidates.size(), -1);
        for (std::size_t k = 0; k < candidates.size(); ++k) {
            const auto place = std::lower_bound(
                last_of_length.begin(), last_of_length.end(), candidates[k].second,
                [&](std::size_t c, std::size_t value) { return candidates[c].second < value; });
            if (place != last_of_length.begin())
                before[k] = static_cast<std::ptrdiff_t>(*(place - 1));
            if (place == last_of_length.end())
                last_of_length.push_back(k);
            else
                *place = k;
        }
        std::vector<std::pair<std::size_t, std::size_t>> chosen(last_of_length.size());
        std::ptrdiff_t k = static_cast<std::ptrdiff_t>(last_of_length.back());
        for (std::size_t n = chosen.size(); n-- > 0; k = before[static_cast<std::size_t>(k)])
            chosen[n] = candidates[static_cast<std::size_t>(k)];
        return chosen;
    }

    // The cheapest alignment of a run without common first or last rows, weighed on the
    // diagonals d = j - i in [low, high].
    void Weigh(const Span &run) {
        const auto n = static_cast<std::ptrdiff_t>(run.old_end - run.old_begin);
        const auto m = static_cast<std::ptrdiff_t>(run.new_end - run.new_begin);
        const std::ptrdiff_t low = std::max(-n, std::min<std::ptrdiff_t>(0, m - n) - kBand);
        const std::ptrdiff_t high = std::min(m, std::max<std::ptrdiff_t>(0, m - n) + kBand);
        const auto width = static_cast<std::size_t>(high - low + 1);
        if (static_cast<std::size_t>(n + 1) * width > kMaxWeighedPairs) {
            for (std::ptrdiff_t k = 0; k < std::max(n, m); ++k) {
                if (k < n && k < m)
                    Pair(run.old_begin + static_cast<std::size_t>(k),
                         run.new_begin + static_cast<std::size_t>(k));
                else if (k < n)
                    Remove(run.old_begin + static_cast<std::size_t>(k));
                else
                    Add(run.new_begin + static_cast<std::size_t>(k));
            }
            return;
        }
        auto pairing = [&](std::ptrdiff_t i, std::ptrdiff_t j) {
            return Pairing_Cost(run.old_begin + static_cast<std::size_t>(i),
                                run.new_begin + static_cast<std::size_t>(j));
        };
        // cost of the cheapest alignment of the old rows from i and the new rows from j.
        std::vector<int> cost(static_cast<std::size_t>(n + 1) * width, kUnreachable);
        auto at = [&](std::ptrdiff_t i, std::ptrdiff_t j) -> int & {
            return cost[static_cast<std::size_t>(i) * width +
                        static_cast<std::size_t>(j - i - low)];
        };
        auto value = [&](std::ptrdiff_t i, std::ptrdiff_t j) -> int {
            if (i > n || j > m || j - i < low || j - i > high)
                return kUnreachable;
            return at(i, j);
        };
        const int whole = m_whole_row;
        for (std::ptrdiff_t i = n; i >= 0; --i) {
            for (std::ptrdiff_t j = std::min(m, i + high);
                 j >= std::max<std::ptrdiff_t>(0, i + low); --j) {
                if (i == n && j == m) {
                    at(i, j) = 0;
                    continue;
                }
                int best = kUnreachable;
                if (i < n && j < m) {
                    if (const std::optional<int> paired = pairing(i, j))
                        best = std::min(best, value(i + 1, j + 1) + *paired);
                }
                if (i < n)
                    best = std::min(best, value(i + 1, j) + whole);
                if (j < m)
                    best = std::min(best, value(i, j + 1) + whole);
                at(i, j) = std::min(best, kUnreachable);
            }
        }
        std::ptrdiff_t i = 0;
        std::ptrdiff_t j = 0;
        while (i < n || j < m) {
            if (i < n && j < m) {
                const std::optional<int> paired = pairing(i, j);
                if (paired && at(i, j) == value(i + 1, j + 1) + *paired) {
                    Pair(run.old_begin + static_cast<std::size_t>(i++),
                         run.new_begin + static_cast<std::size_t>(j++));
                    continue;
                }
            }
            if (i < n && (j == m || at(i, j) == value(i + 1, j) + whole)) {
                Remove(run.old_begin + static_cast<std::size_t>(i++));
                continue;
            }
            Add(run.new_begin + static_cast<std::size_t>(j++));
        }
    }

    const std::vector<AlignedRow> &m_old;
    const std::vector<AlignedRow> &m_new;
    std::size_t m_columns;
    int m_whole_row;
    std::vector<std::uint64_t> m_old_hash;
    std::vector<std::uint64_t> m_new_hash;
    std::vector<RowPairing> m_pairs;
};

} // namespace

std::vector<RowPairing> Align_Rows(const std::vector<AlignedRow> &old_rows,
                                   const std::vector<AlignedRow> &new_rows, std::size_t columns) {
    return Aligner(old_rows, new_rows, columns).Run();
}

std::vector<RowPairing> Pair_Rows_By_Number(std::size_t old_count, std::size_t new_count) {
    std::vector<RowPairing> pairs;
    pairs.reserve(std::max(old_count, new_count));
    for (std::size_t i = 0; i < std::max(old_count, new_count); ++i)
        pairs.push_back(
            {i < old_count ? static_cast<int>(i) : -1, i < new_count ? static_cast<int>(i) : -1});
    return pairs;
}

} // namespace gx
