#pragma once
// Positions on a page read as rows or columns: positions that lie within a
// tolerance of the first of their run count as one, so that texts set a
// hair apart still share a row or a column.
#include <cstddef>
#include <vector>

namespace omreport {

class PositionRuns {
public:
    // Any order, repeats allowed; tolerance in the positions' unit.
    PositionRuns(std::vector<int> positions, int tolerance);

    int count() const { return int(m_starts.size()); }
    // The first position of run `index` (runs in ascending order).
    int start(int index) const { return m_starts[std::size_t(index)]; }
    // The run a position (one of those given) belongs to.
    int indexOf(int position) const;

private:
    std::vector<int> m_starts;
};

}  // namespace omreport
