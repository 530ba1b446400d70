# The Windows version resource: ellfoci_version_resource(TARGET DESCRIPTION)
# compiles packaging/version.rc.in, filled in with the project's version,
# into TARGET. Other builds have no resources; the call does nothing there.
if(WIN32)
  enable_language(RC)
endif()

function(ellfoci_version_resource target description)
  if(NOT WIN32)
    return()
  endif()
  set(RC_NAME ${target})
  set(RC_DESCRIPTION ${description})
  set(rc ${PROJECT_BINARY_DIR}/version/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
