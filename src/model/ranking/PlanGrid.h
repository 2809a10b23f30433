#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The sums of some open meals in a grid of cells, so that the ranking's
// search finds the sums near a point without looking at all of them. Sums
// lie in rotated axes, u = carbohydrate + protein and v = carbohydrate -
// protein, where the score |c| + |p| is max(|u|, |v|): the sums within reach
// of a point fill a square, and a square is a range of cells in each axis.
//
// The sums are kept in single precision to stay small (the search measures
// again in double what a lookup brings); cells are taken by multiplying in
// double, the same way for putting a sum in and for looking one up, so that
// a lookup of the stored values never misses one. Every sum must be finite;
// the ranking enumerates the plans of lists that are not.
//
// The memory stays allocated from one fill to the next: a window that ranks
// again as checkboxes change would otherwise pay for fresh pages each time.
class PlanGrid
{
public:
    struct Sum
    {
        float u, v;
        uint32_t index; // which choices make it, as the filler numbers them
    };

    // What the cells cover. Sums outside the box land in the edge cells, but
    // unless `bulk` a lookup counts on finding only sums within the box
    // (the search's slack covers sums that rounding put just outside).
    struct Box
    {
        double uLow = 0.0, uHigh = 0.0, vLow = 0.0, vHigh = 0.0;
        // The box covers the bulk of the sums, not all: a lookup past its
        // edges then looks into the edge cells, where the far-out ones are.
        bool bulk = false;
    };

    // The cells in [u0, u1] x [v0, v1].
    struct Cells
    {
        int u0 = 0, u1 = -1, v0 = 0, v1 = -1;
    };

    // Puts the `count` sums that `forEach(use)` passes to `use(index, u, v)`
    // into cells over `box`, a few sums per cell, the cells about square.
    // `forEach` returns false when it stopped short; the grid is then left
    // half built, must not be searched, and fill returns false.
    // `fine`: the bitmap of finer cells that mayMeet reads is built too, and
    // the sums are passed twice rather than held twice.
    template <typename ForEach>
    bool fill(size_t count, const Box &box, ForEach forEach, bool fine = false);

    int uCells() const { return m_uCells; }
    int vCells() const { return m_vCells; }

    // The column and row of the cell that holds a sum at u, respectively v.
    int cellU(double u) const { return clampedInt((u - m_uLow) * m_uPerCell, m_uCells - 1); }
    int cellV(double v) const { return clampedInt((v - m_vLow) * m_vPerCell, m_vCells - 1); }

    // The cells that hold every sum within `reach` of (u, v) in both axes;
    // false when no cell can.
    bool cellsWithin(double u, double v, double reach, Cells &cells) const
    {
        return axisRange(u, reach, m_uLow, m_uPerCell, m_uTop, m_uCells, cells.u0, cells.u1) &&
               axisRange(v, reach, m_vLow, m_vPerCell, m_vTop, m_vCells, cells.v0, cells.v1);
    }

    // The sums of cells (cu, v0) to (cu, v1), which lie next to each other.
    std::span<const Sum> row(int cu, int v0, int v1) const
    {
        const size_t row = cellAt(cu, 0);
        const Sum *sums = m_sums.data();
        return {sums + m_cellStart[row + size_t(v0)], sums + m_cellStart[row + size_t(v1) + 1]};
    }

    std::span<const Sum> cell(int cu, int cv) const { return row(cu, cv, cv); }

    // How many sums cell (cu, cv) holds; none outside the grid.
    size_t sumsIn(int cu, int cv) const
    {
        if (cu < 0 || cv < 0 || cu >= m_uCells || cv >= m_vCells)
            return 0;
        const size_t cell = cellAt(cu, cv);
        return m_cellStart[cell + 1] - m_cellStart[cell];
    }

    // The smallest ring of cells around (cu, cv), 0 for the cell alone,
    // whose square holds at least `wanted` sums, or covers the grid.
    int ringHolding(int cu, int cv, size_t wanted) const;

    // After a fine fill: whether a sum may lie within `reach` of (u, v) in
    // both axes; false only when the fine cells around it are all empty.
    // `looked`: how many fine cells that took.
    bool mayMeet(double u, double v, double reach, uint64_t &looked) const
    {
        const int u0 = fineAt(u - reach, m_uLow, m_uPerCell, m_fineU);
        const int u1 = fineAt(u + reach, m_uLow, m_uPerCell, m_fineU);
        const int v0 = fineAt(v - reach, m_vLow, m_vPerCell, m_fineV);
        const int v1 = fineAt(v + reach, m_vLow, m_vPerCell, m_fineV);
        looked = uint64_t(u1 - u0 + 1) * uint64_t(v1 - v0 + 1);
        const uint64_t *marks = m_fineMarks.data();
        for (int cu = u0; cu <= u1; ++cu) {
            for (int cv = v0; cv <= v1; ++cv) {
                const size_t cell = fineCell(cu, cv);
                if (marks[cell / 64] & (uint64_t(1) << (cell % 64)))
                    return true;
            }
        }
        return false;
    }

    // Gives back the memory of a large grid, which is not worth keeping
    // between rankings (a few megabytes on each thread that ranks).
    void trim();

    // Grids up to this many sums put each sum in once, from a copy; larger
    // ones are passed their sums twice rather than hold them twice.
    static constexpr size_t KeptSums = size_t(1) << 18;
    // Fine cells per cell along each axis.
    static constexpr int FineCells = 8;

private:
    // Clamped before the conversion, which far-out values would overflow.
    static int clampedInt(double x, int highest)
    {
        return int(std::clamp(x, 0.0, double(highest)));
    }

    static int fineAt(double x, double low, double perCell, int cells)
    {
        return clampedInt((x - low) * perCell * FineCells, cells - 1);
    }

    size_t cellAt(int cu, int cv) const { return size_t(cu) * size_t(m_vCells) + size_t(cv); }
    size_t fineCell(int cu, int cv) const { return size_t(cu) * size_t(m_fineV) + size_t(cv); }

    // `top`: where the box's upper edge lies in cells, computed the way a
    // sum's place is, so that a sum right on it is found too.
    bool axisRange(double want, double reach, double low, double perCell, double top, int cells,
                   int &first, int &last) const
    {
        // Truncating stands in for rounding down: below zero only the sign
        // counts.
        const double a = (want - reach - low) * perCell;
        const double b = (want + reach - low) * perCell;
        if (m_bulk) {
            first = clampedInt(a, cells - 1);
            last = clampedInt(b, cells - 1);
            return true;
        }
        // A sum right on the upper edge may lie a rounding past the last
        // cell's end.
        if (b < 0.0 || (a >= double(cells) && a > top))
            return false;
        first = a < 0.0 ? 0 : a >= double(cells - 1) ? cells - 1 : int(a);
        last = b >= double(cells - 1) ? cells - 1 : int(b);
        return true;
    }

    // Sets the cells up for `count` sums over `box`, none counted yet.
    void layOut(size_t count, const Box &box, bool fine);
    // Turns the counts per cell into where each cell starts.
    void startCells();

    double m_uLow = 0.0, m_vLow = 0.0, m_uPerCell = 1.0, m_vPerCell = 1.0;
    double m_uTop = 0.0, m_vTop = 0.0; // the box's upper edges, in cells
    int m_uCells = 1, m_vCells = 1;
    bool m_bulk = false;
    int m_fineU = 1, m_fineV = 1;
    std::vector<uint32_t> m_cellStart{0, 0}; // per cell, and one past the last
    std::vector<uint32_t> m_next;            // per cell, where its next sum goes
    std::vector<uint32_t> m_cellOfSum;       // per sum, while a small grid is filled
    std::vector<Sum> m_sums;                 // by cell; may be longer than the sums
    std::vector<Sum> m_unsorted;             // a small grid's sums as they came
    std::vector<uint64_t> m_fineMarks;       // one bit per fine cell that holds a sum
};

template <typename ForEach>
bool PlanGrid::fill(size_t count, const Box &box, ForEach forEach, bool fine)
{
    layOut(count, box, fine);
    const double uPerCell = m_uPerCell;
    const double vPerCell = m_vPerCell;
    const auto cellOf = [=, this](float u, float v) {
        return cellAt(clampedInt((double(u) - m_uLow) * uPerCell, m_uCells - 1),
                      clampedInt((double(v) - m_vLow) * vPerCell, m_vCells - 1));
    };
    uint32_t *start = m_cellStart.data();
    const bool small = count <= KeptSums && !fine;
    bool complete;
    if (fine) {
        uint64_t *mark = m_fineMarks.data();
        complete = forEach([&](uint32_t, float u, float v) {
            ++start[cellOf(u, v) + 1];
            const size_t cell = fineCell(fineAt(u, m_uLow, uPerCell, m_fineU),
                                         fineAt(v, m_vLow, vPerCell, m_fineV));
            mark[cell / 64] |= uint64_t(1) << (cell % 64);
        });
    } else if (small) {
        if (m_unsorted.size() < count) {
            m_unsorted.resize(count);
            m_cellOfSum.resize(count);
        }
        Sum *unsorted = m_unsorted.data();
        uint32_t *cellOfSum = m_cellOfSum.data();
        size_t at = 0;
        complete = forEach([&](uint32_t index, float u, float v) {
            const size_t cell = cellOf(u, v);
            ++start[cell + 1];
            unsorted[at] = {u, v, index};
            cellOfSum[at++] = uint32_t(cell);
        });
    } else {
        complete = forEach([&](uint32_t, float u, float v) { ++start[cellOf(u, v) + 1]; });
    }
    if (!complete)
        return false;
    startCells();
    uint32_t *next = m_next.data();
    Sum *sums = m_sums.data();
    if (small) {
        for (size_t s = 0; s < count; ++s)
            sums[next[m_cellOfSum[s]]++] = m_unsorted[s];
        return true;
    }
    return forEach([&](uint32_t index, float u, float v) {
        sums[next[cellOf(u, v)]++] = {u, v, index};
    });
}
