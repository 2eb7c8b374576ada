#pragma once
// The CUPS queues as libcups reports them (the same destinations lp and lpstat see, including
// a user's lpoptions default): their names, the default one, and the paper each one holds.
#include <QPageLayout>
#include <QString>
#include <QStringList>

namespace velmora::platform {

// Every destination, "queue" or "queue/instance".
QStringList cupsQueueNames();
// The default destination; empty when there is none.
QString cupsDefaultQueue();
bool cupsQueueExists(const QString& name);
// The paper the queue prints on by default, with its printable margins (points); an invalid
// layout when the queue does not say.
QPageLayout cupsQueueDefaultLayout(const QString& name);
}  // namespace velmora::platform
