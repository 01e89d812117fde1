#pragma once
// The one way a seam keeps its service: the default implementation unless
// another one was installed (the programs install theirs at start, tests
// install doubles that record and answer). The default is made on first use
// and lives until the program ends; an installed service is not owned.
//
// A seam holds one of these in its source file and keeps its own accessor
// and setter around it, so its callers never see the pattern.
#include <utility>

namespace omsys {

template <typename Service, typename Default>
class ReplaceableService {
public:
    // The installed service, or the default one.
    Service &get() const
    {
        if (m_installed)
            return *m_installed;
        static Default fallback;
        return fallback;
    }

    // Installs a service (not owned); nullptr restores the default. Returns
    // the service installed before (nullptr for the default), so that a
    // service put in front of another can give it its place back.
    Service *install(Service *service) { return std::exchange(m_installed, service); }

private:
    Service *m_installed = nullptr;
};

}  // namespace omsys
