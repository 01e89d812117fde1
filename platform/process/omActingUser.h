#pragma once
// Acting as another user for a while: the superuser writing into a user's
// folders does it with that user's ids, so what it creates is the user's and
// it reaches only what the user could.
#include <QList>
#include <QtGlobal>

#include <optional>
#include <sys/types.h>

namespace omproc {

struct UserIds {
    uid_t uid = 0;
    gid_t gid = 0;
};

class ActingUser {
public:
    // Takes on the user's ids (effective user, group and the group list)
    // until destroyed. Without a user, or for this process's own user,
    // nothing changes.
    explicit ActingUser(const std::optional<UserIds> &user);
    ~ActingUser();
    ActingUser(const ActingUser &) = delete;
    ActingUser &operator=(const ActingUser &) = delete;

    // This process now acts as the user (or had nothing to change).
    bool active() const;

private:
    void restore();

    bool switched_ = false;
    bool active_ = true;
    uid_t uid_ = 0;
    gid_t gid_ = 0;
    QList<gid_t> groups_;
};

}  // namespace omproc
