// Serves the replies of reply_server.h for the Windows tests run under wine: prints
// "base closing-port refusing-port" as one line, then serves until it is ended (SIGTERM) or
// its standard input closes.
#include "support/reply_server.h"

#include <iostream>

int main()
{
    velmora::testing::ReplyServer server;
    std::cout << server.Base() << ' ' << server.ClosingPortNumber() << ' ' << server.RefusingPortNumber()
              << std::endl;
    std::string ignored;
    while (std::getline(std::cin, ignored)) { }
    return 0;
}
