/*
 * Holds the one MainData, constructed on the first call.
 */
#include "gfx/main_data.h"

namespace gfx {

MainData& mainData() {
  static MainData data;
  return data;
}

}  // namespace gfx
