# Run by CPack before it packs: gives every staged file and folder the release's one time, so that
# the zip's member times do not depend on when or where it was built.
file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
list(SORT staged)
execute_process(COMMAND touch -h -d @${CPACK_TALLYFOLD_EPOCH} ${staged} ${CPACK_TEMPORARY_DIRECTORY}
                COMMAND_ERROR_IS_FATAL ANY)
