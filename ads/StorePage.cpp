/*
 * Builds a store web link from a valid package id and passes it on; an invalid id stops before a
 * link is made.
 */
#include "ads/StorePage.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/system/Application.h"
#include "platform/system/Links.h"

namespace ph {

bool OpenStorePage(std::string_view packageId) {
  if (!IsPackageId(packageId)) {
    LogWarning("Not a package id, no store page opened: '" + PrintableForLog(packageId) + "'");
    return false;
  }
  return Application::OpenLink(StoreWebLink(packageId));
}

}  // namespace ph
