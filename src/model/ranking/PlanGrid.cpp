/*
 * Sets the grid's cells up for a fill, turns the counts per cell into where each cell starts,
 * counts the sums around a cell and gives back a large grid's memory. layOut runs first; fill then
 * counts each sum into m_cellStart one slot past its cell, startCells makes those counts running
 * totals, and m_next hands out each cell's next slot while the sums are placed.
 */
#include "model/ranking/PlanGrid.h"

#include <cmath>

void PlanGrid::layOut(size_t count, const Box &box, bool fine)
{
    m_uLow = box.uLow;
    m_vLow = box.vLow;
    m_bulk = box.bulk;
    const double uSpan = box.uHigh - box.uLow;
    const double vSpan = box.vHigh - box.vLow;
    // A few sums per cell, cells about square.
    const double cells = std::max(1.0, double(count) / 4.0);
    if (uSpan > 0.0 && vSpan > 0.0) {
        // For example, 400 sums make 100 cells; with uSpan twice vSpan, sqrt(200) rounds to 14
        // columns, and floor(100 / 14) gives 7 rows.
        m_uCells = int(std::clamp(std::round(std::sqrt(cells * uSpan / vSpan)), 1.0, cells));
        m_vCells = int(std::max(1.0, std::floor(cells / m_uCells)));
    } else {
        m_uCells = uSpan > 0.0 ? int(cells) : 1;
        m_vCells = vSpan > 0.0 ? int(cells) : 1;
    }
    m_uPerCell = uSpan > 0.0 ? m_uCells / uSpan : 1.0;
    m_vPerCell = vSpan > 0.0 ? m_vCells / vSpan : 1.0;
    m_uTop = (box.uHigh - m_uLow) * m_uPerCell;
    m_vTop = (box.vHigh - m_vLow) * m_vPerCell;
    // One entry more than there are cells, because each sum is counted one slot past its cell, and
    // the running totals then leave each cell's start in place.
    m_cellStart.assign(size_t(m_uCells) * size_t(m_vCells) + 1, 0);
    // Sums are written before they are read; no need to clear them.
    if (m_sums.size() < count)
        m_sums.resize(count);
    if (fine) {
        m_fineU = m_uCells * FineCells;
        m_fineV = m_vCells * FineCells;
        m_fineMarks.assign((size_t(m_fineU) * size_t(m_fineV) + 63) / 64, 0);
    }
}

void PlanGrid::startCells()
{
    for (size_t c = 1; c < m_cellStart.size(); ++c)
        m_cellStart[c] += m_cellStart[c - 1];
    // Each cell's next free slot begins at its start and moves forward as the cell's sums are put
    // in.
    m_next.assign(m_cellStart.begin(), m_cellStart.end() - 1);
}

int PlanGrid::ringHolding(int cu, int cv, size_t wanted) const
{
    size_t found = sumsIn(cu, cv);
    int ring = 0;
    while (found < wanted && (ring < m_uCells || ring < m_vCells)) {
        ++ring;
        for (int d = -ring; d <= ring; ++d) {
            found += sumsIn(cu + d, cv - ring) + sumsIn(cu + d, cv + ring);
            if (d != -ring && d != ring)
                found += sumsIn(cu - ring, cv + d) + sumsIn(cu + ring, cv + d);
        }
    }
    return ring;
}

void PlanGrid::trim()
{
    if (m_sums.size() > KeptSums) {
        m_sums = {};
        m_unsorted = {};
        m_next = {};
        m_cellStart = {0, 0};
        m_cellOfSum = {};
        m_uCells = m_vCells = 1;
    }
}
