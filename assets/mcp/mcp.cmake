# The stdio bridge script that AI clients run under Node.js, copied into the built assets under
# the key the application reads it by. Included by assets/CMakeLists.txt.
add_custom_command(TARGET vd_assets POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${VD_ASSETS_BUILD_DIR}/plugins/tessaryn-design/server
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_LIST_DIR}/tessaryn_stdio_bridge.mjs
          ${VD_ASSETS_BUILD_DIR}/plugins/tessaryn-design/server/tessaryn_stdio_bridge.mjs
  COMMENT "Copying the MCP bridge script")
