/*
 * Compares this build's pointer size with the machine name the kernel reports, such as x86_64.
 */
#include "uninstall/OSInfo.h"

#include <cstring>
#include <sys/utsname.h>

bool TOSInfo::IsWOW64()
{
    if (sizeof(void *) != 4)
        return false;
    utsname info{};
    if (::uname(&info) != 0)
        return false;
    return std::strstr(info.machine, "64") != nullptr;
}
