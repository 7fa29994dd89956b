# Copies SOURCE to TARGET only when TARGET does not exist, so that a rebuild
# never overwrites a file a school has changed in the program folder.
if(NOT EXISTS "${TARGET}")
  file(COPY_FILE "${SOURCE}" "${TARGET}")
endif()
