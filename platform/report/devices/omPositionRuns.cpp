/*
 * Reduces the positions to sorted run starts and finds a run by binary search over them.
 */
#include "platform/report/devices/omPositionRuns.h"

#include <algorithm>

namespace omreport {

PositionRuns::PositionRuns(std::vector<int> positions, int tolerance)
{
    std::sort(positions.begin(), positions.end());
    // A tolerance of 1000 turns 0, 900, 1800 into starts 0 and 1800.
    for (int p : positions)
        if (m_starts.empty() || p - m_starts.back() > tolerance)
            m_starts.push_back(p);
}

int PositionRuns::indexOf(int position) const
{
    const auto after = std::upper_bound(m_starts.begin(), m_starts.end(), position);
    return after == m_starts.begin() ? 0 : int(after - m_starts.begin()) - 1;
}

}  // namespace omreport
