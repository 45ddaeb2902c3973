# Link options for every program of ours. A shared library is recorded as
# needed only when the program calls into it, so a program loads at start
# only the libraries its code uses, not every library a pkg-config line names.
include(CheckLinkerFlag)
check_linker_flag(CXX "LINKER:--as-needed" LUMBRIX_LINKER_AS_NEEDED)
if(LUMBRIX_LINKER_AS_NEEDED)
  add_link_options(LINKER:--as-needed)
endif()
