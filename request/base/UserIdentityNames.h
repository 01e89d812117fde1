#pragma once
// The names by which the request client identifies its user: the login of
// the account running the program and the computer's name.
#include <QString>

QString WindowsLoginName();
// The computer's short host name, in full (it may be longer than the 15
// characters of a NetBIOS name).
QString GetLocalComputerName();
