/*
 * Holds the single process-wide Backends record, created on first use.
 */
#include "platform/platform.h"

namespace platform {

Backends& backends() {
  static Backends b;
  return b;
}

}  // namespace platform
