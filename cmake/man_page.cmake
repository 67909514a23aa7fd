# Writes the French man page of vantor-liste from its own --help and --version, so that the two
# never differ. cmake -DPROGRAM=... -DOUTPUT=... -P man_page.cmake
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --help failed")
endif()
execute_process(COMMAND ${PROGRAM} --version OUTPUT_VARIABLE version
                OUTPUT_STRIP_TRAILING_WHITESPACE)

# The usage line becomes the synopsis; the rest is shown as it is laid out.
string(REGEX REPLACE "^[^\n]*\n\n" "" body "${help}")
string(REPLACE "\\" "\\e" body "${body}")
string(REPLACE "-" "\\-" body "${body}")
string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" body "${body}")

file(WRITE ${OUTPUT}
".TH VANTOR\\-LISTE 1 \"\" \"${version}\" \"Commandes\"
.SH NOM
vantor\\-liste \\- dresser la liste des fichiers vidéo d'un disque pour un tableur
.SH SYNOPSIS
.B vantor\\-liste
[\\fIoptions\\fR] \\fIRÉPERTOIRE\\fR...
.SH DESCRIPTION
.nf
${body}.fi
.SH VOIR AUSSI
Le programme à fenêtre \\fBvantor\\fR, qui fait le même travail.
")
