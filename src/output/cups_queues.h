#pragma once
// The CUPS queues as libcups reports them (the same destinations lp and lpstat see, including
// a user's lpoptions default): their names, the default one, and the paper each one holds.
#include <Velmora/velmora_output_export.h>

#include <QPageLayout>
#include <QString>
#include <QStringList>

namespace velmora::output {

// Every destination, "queue" or "queue/instance".
VELMORA_OUTPUT_EXPORT QStringList cupsQueueNames();
// The default destination; empty when there is none.
VELMORA_OUTPUT_EXPORT QString cupsDefaultQueue();
VELMORA_OUTPUT_EXPORT bool cupsQueueExists(const QString& name);
// The paper the queue prints on by default, with its printable margins (points); an invalid
// layout when the queue does not say.
VELMORA_OUTPUT_EXPORT QPageLayout cupsQueueDefaultLayout(const QString& name);
}  // namespace velmora::output
