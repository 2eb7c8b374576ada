#pragma once
// The host's own version.
#define HOST_VERSION_STRING "3.2.1"
