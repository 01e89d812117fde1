/*
 * Swaps the process's effective ids for those of a given user for as long as one object lives. The
 * constructor saves the present ids and group list before it changes them, and the destructor
 * hands them back through restore(), which does nothing when no switch took place.
 */
#include "platform/process/omActingUser.h"

#include <QLoggingCategory>

#include <grp.h>
#include <unistd.h>

namespace omproc {

namespace {
Q_LOGGING_CATEGORY(lcProcess, "om.process")
}

ActingUser::ActingUser(const std::optional<UserIds> &user)
{
    if (!user || (user->uid == ::geteuid() && user->gid == ::getegid()))
        return;
    uid_ = ::geteuid();
    gid_ = ::getegid();
    const int count = ::getgroups(0, nullptr);
    groups_.resize(count > 0 ? count : 0);
    const gid_t group = user->gid;
    // The groups are changed before the user: once the effective user is not the superuser,
    // setgroups and setegid may be refused.
    active_ = count >= 0 && ::getgroups(count, groups_.data()) == count && ::setgroups(1, &group) == 0;
    if (!active_)
        return;
    // Set before the next calls, so that restore() also undoes a half-made switch.
    switched_ = true;
    active_ = ::setegid(user->gid) == 0 && ::seteuid(user->uid) == 0;
    if (!active_)
        restore();
}

ActingUser::~ActingUser()
{
    restore();
}

bool ActingUser::active() const
{
    return active_;
}

void ActingUser::restore()
{
    if (!switched_)
        return;
    switched_ = false;
    // The superuser's id first: only it may set the group ids again.
    if (::seteuid(uid_) != 0 || ::setegid(gid_) != 0 ||
        ::setgroups(static_cast<size_t>(groups_.size()), groups_.data()) != 0)
        qCWarning(lcProcess) << "The process's own user and group ids could not be taken back.";
}

}  // namespace omproc
