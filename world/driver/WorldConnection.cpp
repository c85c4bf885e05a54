// WorldConnection: the connection manager's step as the driver reads it when nothing else is installed.
#include "world/driver/WorldConnection.h"

#include "net/NetManager.h"

NetConnectionStep WorldConnection::ConnectionState() const { return NetManager::Instance().ConnectionState(); }
