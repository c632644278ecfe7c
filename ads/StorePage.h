#pragma once

#include <string_view>

namespace ph {

// Opens the store's details page of a package id. On a desktop that is the store's web page, with the id
// percent-encoded in the query key "id"; an id that is not a package id is refused with a warning. Returns
// whether the link was handed to the opener.
bool OpenStorePage(std::string_view packageId);

}  // namespace ph
