# The layering check: the engine (src/platform/) never includes a game header, and the game's
# folders never include SDL, Box2D, Bullet, SQLite, curl or FFmpeg headers directly (only the
# engine wraps them). Run as: cmake -DSRC=<a src folder> -P check_layering.cmake
# Prints one line per offending include and "layering: N includes cross the layers"; exits 1
# when there is one.
if(NOT SRC)
  message(FATAL_ERROR "layering: give -DSRC=<src folder>")
endif()

# The game's folders are every folder of src/ but the engine and the app.
file(GLOB entries LIST_DIRECTORIES true RELATIVE ${SRC} ${SRC}/*)
set(game_dirs "")
foreach(e ${entries})
  if(IS_DIRECTORY ${SRC}/${e} AND NOT e STREQUAL "platform" AND NOT e STREQUAL "app")
    list(APPEND game_dirs ${e})
  endif()
endforeach()
list(JOIN game_dirs "|" game_alt)
set(game_header "#include[ \t]*\"(${game_alt}|app)/")
set(library_header "#include[ \t]*<(SDL|SDL2/|box2d/|btBullet|bullet/|LinearMath/|BulletCollision/|BulletDynamics/|sqlite3|curl/|libav|libsw)")

set(count 0)
macro(scan folder pattern what)
  file(GLOB_RECURSE files ${SRC}/${folder}/*.h ${SRC}/${folder}/*.hpp ${SRC}/${folder}/*.cpp)
  foreach(f ${files})
    file(STRINGS ${f} lines REGEX "${pattern}")
    foreach(line ${lines})
      file(RELATIVE_PATH rel ${SRC} ${f})
      string(STRIP "${line}" line)
      message("${rel}: ${what}: ${line}")
      math(EXPR count "${count} + 1")
    endforeach()
  endforeach()
endmacro()

if(game_alt)
  scan(platform "${game_header}" "the engine includes a game header")
endif()
foreach(d ${game_dirs})
  scan(${d} "${library_header}" "a game file includes a library the engine wraps")
endforeach()

message("layering: ${count} includes cross the layers")
if(count GREATER 0)
  message(FATAL_ERROR "layering check failed")
endif()
