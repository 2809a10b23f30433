# The Debian package: `cpack -G DEB` in the build folder writes
# plendrix_<version>_amd64.deb, which installs to /usr. A packager's build is
#   cmake -S . -B build && cmake --build build && (cd build && cpack -G DEB)
# and leaves the tests and benchmarks out (BUILD_TESTING is off unless asked
# for), so it needs no Qt Test; none of them installs anything either way.
set(CPACK_PACKAGE_NAME plendrix)
set(CPACK_PACKAGE_VENDOR "The Plendrix developers")
set(CPACK_PACKAGE_CONTACT "The Plendrix developers <plendrix@plendrix.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://plendrix.org/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "plan one day of low-carbohydrate meals")
set(CPACK_PACKAGE_DESCRIPTION
    "Plendrix plans one day of low-carbohydrate meals. Pick one dish for each\n"
    "of six meals from a dish list and see each meal's carbohydrate and protein,\n"
    "the day's totals, how far they are over or under your daily targets and two\n"
    "colour meters that show the same at a glance. It suggests the supper that\n"
    "brings both totals closest to their targets and edits the dish lists.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies come from the libraries the binary links (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Debian's own file, checked by lintian; CPack writes it into the package.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

include(CPack)
