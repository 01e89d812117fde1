#pragma once
// Facts about the running system.
class TOSInfo {
public:
    // A 32-bit build of this program running on a 64-bit system.
    static bool IsWOW64();
};
