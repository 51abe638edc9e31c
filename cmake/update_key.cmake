# The public key updates are signed with, compiled into the program as 64 bytes (X then Y)
# written as C initialisers (src/update/update_key.cpp includes the file). Key files are
# PEM, read through the openssl command-line tool; every byte of the DER it gives back is
# checked against the one layout a P-256 key has, nothing is guessed.

set(_framix_p256_public_der_head "3059301306072a8648ce3d020106082a8648ce3d03010703420004")
set(_framix_p256_private_der_head "30770201010420")
set(_framix_p256_private_der_middle "a00a06082a8648ce3d030107a14403420004")

function(_framix_openssl)
  execute_process(COMMAND openssl ${ARGN} RESULT_VARIABLE result OUTPUT_QUIET
                  ERROR_VARIABLE error)
  if(NOT result EQUAL 0)
    string(JOIN " " command ${ARGN})
    message(FATAL_ERROR "openssl ${command} failed: ${error}")
  endif()
endfunction()

# Writes the hex digits as C byte initialisers into `file`, touching it only on a change.
function(_framix_write_initialisers hex file)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${hex}")
  file(CONFIGURE OUTPUT "${file}" CONTENT "${body}\n")
endfunction()

# The 64 key bytes of a PEM public key (SubjectPublicKeyInfo) of the P-256 curve.
function(framix_public_key_initialisers pem file)
  if(NOT EXISTS "${pem}")
    message(FATAL_ERROR "No update key file ${pem}")
  endif()
  get_filename_component(folder "${file}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  set(der "${file}.der")
  _framix_openssl(pkey -pubin -in "${pem}" -outform DER -out "${der}")
  file(READ "${der}" hex HEX)
  file(REMOVE "${der}")
  string(LENGTH "${_framix_p256_public_der_head}" head_length)
  string(LENGTH "${hex}" length)
  math(EXPR expected "${head_length} + 128")
  if(length EQUAL expected)
    string(SUBSTRING "${hex}" 0 ${head_length} head)
  endif()
  if(NOT length EQUAL expected OR NOT head STREQUAL _framix_p256_public_der_head)
    message(FATAL_ERROR "${pem} is no public key of the P-256 curve")
  endif()
  string(SUBSTRING "${hex}" ${head_length} 128 key)
  _framix_write_initialisers("${key}" "${file}")
endfunction()

# A key pair for the tests, made once per build tree in `folder` (private.pem, public.pem)
# and kept there: public.inc holds the public key's 64 bytes, private.inc the private
# scalar's 32.
function(framix_test_key_pair folder)
  file(MAKE_DIRECTORY "${folder}")
  if(NOT EXISTS "${folder}/private.pem")
    _framix_openssl(ecparam -name prime256v1 -genkey -noout -out "${folder}/private.pem")
  endif()
  set(der "${folder}/private.der")
  _framix_openssl(ec -in "${folder}/private.pem" -outform DER -out "${der}")
  file(READ "${der}" hex HEX)
  file(REMOVE "${der}")
  # SEC 1: the head, the 32-byte scalar, the curve and the public point's head, X and Y.
  string(REGEX MATCH
         "^${_framix_p256_private_der_head}([0-9a-f]+)${_framix_p256_private_der_middle}([0-9a-f]+)$"
         matched "${hex}")
  string(LENGTH "${CMAKE_MATCH_1}" private_length)
  string(LENGTH "${CMAKE_MATCH_2}" public_length)
  if(NOT matched OR NOT private_length EQUAL 64 OR NOT public_length EQUAL 128)
    message(FATAL_ERROR "${folder}/private.pem is no private key of the P-256 curve")
  endif()
  _framix_write_initialisers("${CMAKE_MATCH_2}" "${folder}/public.inc")
  _framix_write_initialisers("${CMAKE_MATCH_1}" "${folder}/private.inc")
  if(NOT EXISTS "${folder}/public.pem")
    _framix_openssl(pkey -in "${folder}/private.pem" -pubout -out "${folder}/public.pem")
  endif()
endfunction()
