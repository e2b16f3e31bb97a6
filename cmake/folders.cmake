# The folders under src/, in their order of building. A folder includes and links only the
# folders listed before it; the programs come after every folder and may use all of them.
# The top-level CMakeLists.txt adds the folders that exist in this order, and scripts/check-layers
# reads the same lists, so keep one name a line.
set(KAQ_FOLDERS
  platform
  cipher
  core
  engine
  board
  input
  settings
  competition
  sheets
  pool
  elimination
  link
  doublestrip
)
set(KAQ_PROGRAMS
  tools/replay
  tools/screens
  tools/dialogs
  tools/devices
  tools/pictures
  app
)
