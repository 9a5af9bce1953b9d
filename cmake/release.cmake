# The release package: the program with its plain-text README, its licence and the notices of
# what it links in from other projects, in one zip, built so that the same sources give the same
# bytes in any folder at any time.
#
# SOURCE_DATE_EPOCH (from the environment, as tools/release sets it) is the one time the package
# carries: the times of the zip's members. The members' owner is the one who packs: tools/release
# packs under fakeroot, as user 0.

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(release_epoch $ENV{SOURCE_DATE_EPOCH})
else()
  set(release_epoch 1767225600)  # 2026-01-01 00:00 UTC, for a build without one
endif()

if(NOT MSVC)
  # No build folder in the executable, no time stamp in its header, no symbol table (the linked
  # objects' names are in it).
  target_compile_options(tallyfold_options INTERFACE
    $<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_BINARY_DIR}=build>
    $<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}=.>)
  target_link_options(tallyfold_options INTERFACE -Wl,--no-insert-timestamp -s)
endif()

# The README's user sections and the licence, with Windows line ends.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(papers ${CMAKE_BINARY_DIR}/papers)
set(plain_text ${CMAKE_SOURCE_DIR}/tools/plain-text.py)
add_custom_command(OUTPUT ${papers}/README.txt ${papers}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E make_directory ${papers}
  COMMAND Python3::Interpreter ${plain_text} readme ${CMAKE_SOURCE_DIR}/README.md
          ${PROJECT_VERSION} ${papers}/README.txt
  COMMAND Python3::Interpreter ${plain_text} copy ${CMAKE_SOURCE_DIR}/LICENSE
          ${papers}/LICENSE.txt
  DEPENDS ${plain_text} ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/LICENSE
  VERBATIM)
add_custom_target(release_papers ALL DEPENDS ${papers}/README.txt ${papers}/LICENSE.txt)
add_dependencies(tallyfold release_papers)

# The link's map names every archive member and object it took in: the notices name their
# Debian packages and carry those packages' copyright files, whatever the link takes in today.
set(link_map ${CMAKE_BINARY_DIR}/tallyfold.map)
target_link_options(tallyfold PRIVATE "LINKER:-Map=${link_map}")
set(provenance ${CMAKE_SOURCE_DIR}/tools/provenance.py)
add_custom_command(TARGET tallyfold POST_BUILD
  COMMAND Python3::Interpreter ${provenance} notices ${link_map} ${PROJECT_VERSION}
          ${papers}/THIRD-PARTY-NOTICES.txt
  VERBATIM)

install(TARGETS tallyfold RUNTIME DESTINATION . COMPONENT program)
install(FILES ${papers}/README.txt ${papers}/LICENSE.txt ${papers}/THIRD-PARTY-NOTICES.txt
        DESTINATION . COMPONENT program)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME tallyfold)
set(CPACK_PACKAGE_VENDOR "The Tallyfold developers")
# Packed as a component, because CPack sorts a component's files by name and packs them in that
# order; a whole install tree it packs in the order the file system lists it.
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL program)
set(CPACK_ARCHIVE_PROGRAM_FILE_NAME tallyfold-${PROJECT_VERSION}-win64)
set(CPACK_COMPONENT_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
# The staged files get the one time before they are packed; the archive takes theirs.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/release_times.cmake)
set(CPACK_TALLYFOLD_EPOCH ${release_epoch})
include(CPack)
