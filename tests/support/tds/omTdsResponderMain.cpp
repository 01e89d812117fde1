// om_tds_responder <database file>: the tests' TDS responder run by hand in
// front of an SQLite database file, for the request client, the
// configuration utility or tsql to talk to as to SQL Server. It prints its
// port and its login, logs each statement as it is answered, and ends when
// its standard input closes (Ctrl-D) or it is stopped.
#include "tests/support/tds/omTdsResponder.h"

#include "platform/sys/omProcessEnvironment.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <poll.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    omsys::prepareProcessEnvironment();
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2 || !QFileInfo(app.arguments().at(1)).isFile()) {
        std::fprintf(stderr, "usage: om_tds_responder <SQLite database file>\n");
        return 2;
    }
    omtest::TdsResponderOptions options;
    options.databaseFile = app.arguments().at(1);
    omtest::TdsResponder server(options);
    std::printf("server 127.0.0.1,%u  database %s  login %s  password %s  (SQL Server Browser on UDP %u)\n",
                unsigned(server.port()), qPrintable(options.database), qPrintable(options.user),
                qPrintable(options.password), unsigned(server.browserPort()));
    std::fflush(stdout);
    qsizetype logged = 0;
    for (;;) {
        pollfd in{STDIN_FILENO, POLLIN, 0};
        if (::poll(&in, 1, 200) > 0) {
            char buffer[256];
            if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
                break;
        }
        const QList<omtest::TdsRequest> log = server.requests();
        for (; logged < log.size(); ++logged) {
            const omtest::TdsRequest &r = log[logged];
            std::printf("[%d] %s %s\n", r.connection, qPrintable(r.procedure), qPrintable(r.text.simplified()));
        }
        std::fflush(stdout);
    }
    return 0;
}
