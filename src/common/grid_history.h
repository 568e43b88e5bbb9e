#pragma once

#include "common/text_grid.h"

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace gx {

// Undo and redo for a rule table's grid. A change is recorded as the cells it changed (before
// and after), found by comparing the grid with a copy taken when the change began: any edit (a
// typed cell, a row command that moves 500 rows, a pasted block, an import) is one step, and a
// step costs only the cells it changed.
class ColumnGridHistory {
    using Grid = ColumnGrid;
    using Cell = std::string;

public:
    static constexpr std::size_t kMaxSteps = 200;

    // Takes the copy that the next Commit compares with.
    void Begin(const Grid &grid) {
        m_before = Snapshot(grid);
        m_open = true;
    }
    // Records what changed since Begin as one step (nothing when nothing changed); clears the
    // redo steps. Returns true when a step was recorded.
    bool Commit(const Grid &grid) {
        if (!m_open)
            return false;
        m_open = false;
        Step step;
        const std::vector<Cell> after = Snapshot(grid);
        const int columns = grid.Column_Count();
        for (std::size_t i = 0; i < after.size() && i < m_before.size(); ++i) {
            if (after[i] == m_before[i])
                continue;
            step.changes.push_back({static_cast<int>(i) / columns + 1,
                                    static_cast<int>(i) % columns, m_before[i], after[i]});
        }
        m_before.clear();
        if (step.changes.empty())
            return false;
        m_undo.push_back(std::move(step));
        if (m_undo.size() > kMaxSteps)
            m_undo.pop_front();
        m_redo.clear();
        return true;
    }
    // Records one cell's change as a step of its own (a typed cell), without a copy of the grid.
    void Record(int row, int column, Cell before, Cell after) {
        if (before == after)
            return;
        Step step;
        step.changes.push_back({row, column, std::move(before), std::move(after)});
        m_undo.push_back(std::move(step));
        if (m_undo.size() > kMaxSteps)
            m_undo.pop_front();
        m_redo.clear();
    }
    bool Can_Undo() const { return !m_undo.empty(); }
    bool Can_Redo() const { return !m_redo.empty(); }
    // Puts the cells of the last step back; false when there is none.
    bool Undo(Grid &grid) { return Move(m_undo, m_redo, grid, true); }
    bool Redo(Grid &grid) { return Move(m_redo, m_undo, grid, false); }
    void Clear() {
        m_undo.clear();
        m_redo.clear();
        m_before.clear();
        m_open = false;
    }

private:
    struct Change {
        int row;
        int column;
        Cell before;
        Cell after;
    };
    struct Step {
        std::vector<Change> changes;
    };

    // Every cell of the data rows (row-number column included), row after row.
    static std::vector<Cell> Snapshot(const Grid &grid) {
        std::vector<Cell> cells;
        cells.reserve(static_cast<std::size_t>(grid.Last_Row()) *
                      static_cast<std::size_t>(grid.Column_Count()));
        for (int row = 1; row <= grid.Last_Row(); ++row)
            for (int column = 0; column < grid.Column_Count(); ++column)
                cells.push_back(grid.Cell(row, column));
        return cells;
    }

    bool Move(std::deque<Step> &from, std::deque<Step> &to, Grid &grid, bool undo) {
        if (from.empty())
            return false;
        Step step = std::move(from.back());
        from.pop_back();
        for (const Change &change : step.changes)
            grid.Set_Cell(change.row, change.column, undo ? change.before : change.after);
        to.push_back(std::move(step));
        return true;
    }

    std::deque<Step> m_undo;
    std::deque<Step> m_redo;
    std::vector<Cell> m_before;
    bool m_open = false;
};

} // namespace gx
