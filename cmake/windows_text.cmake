# Writes the UTF-8 text file INPUT to OUTPUT as UTF-8 with a byte-order mark
# and CR LF line ends.
#
#   cmake -DINPUT=in.txt -DOUTPUT=out.txt -P windows_text.cmake
file(READ ${INPUT} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 bom)
file(WRITE ${OUTPUT} "${bom}${text}")
