# cmake -DAR=<ar> -DOUTPUT=<archive> -DMRI=<script> -P MergeArchives.cmake
#
# Makes OUTPUT anew from the MRI script MRI (CREATE, ADDLIB of each static
# library, SAVE), which GNU ar and llvm-ar both read. ADDLIB keeps objects of
# the same name from different libraries apart.
file(REMOVE ${OUTPUT})
execute_process(COMMAND ${AR} -M INPUT_FILE ${MRI} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${AR} -M could not merge the archives of ${MRI} into ${OUTPUT}")
endif()
